// The rewriting steps are written to sweep each line once. Here they are checked against a
// plain step-by-step form built from the text operations alone, on many generated lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "analysis/reference_check.h"
#include "analysis/reference_scan.h"
#include "rewrite/if_expansion.h"
#include "rewrite/line_preparation.h"
#include "rewrite/masked_copy.h"
#include "rewrite/rewrite_fixture.h"
#include "support/basic_text.h"
#include "support/plain_forms.h"
#include "text/word_lists.h"

namespace tolvane {
namespace {

using namespace testing;

// Both copies changed at the same place the same way.
struct Copies {
  // Both texts have the same length, so one position means the same place in each.
  Text code, scan;
  void insertAt(int k, const Text& t) { replaceAt(k, 0, t); }
  // Positions count from 1. The m characters from k on give way to t, and m = 0 only inserts.
  void replaceAt(int k, int m, const Text& t) {
    code = concat(concat(leftText(code, k - 1), t), midText(code, k + m));
    scan = concat(concat(leftText(scan, k - 1), t), midText(scan, k + m));
  }
};

bool isLetterAt(const Text& t, int p) {
  Text b = p >= 1 ? midText(t, p, 1) : Text();
  return !b.empty() && isLetter(b[0]);
}

// The first word at or after from in t: followed by a blank or the end, or with no letter right
// before or behind it.
int findWord(const Text& t, int from, const Text& word) {
  for (int q = instr(from, t, word); q > 0; q = instr(q + 1, t, word)) {
    int end = q + textLength(word);
    if (end > textLength(t) || midText(t, end, 1) == " ") return q;
    if (!isLetterAt(t, q - 1) && !isLetterAt(t, end)) return q;
  }
  return 0;
}

void plainExpandIfs(Copies& c, ThenAtTheEnd thenAtTheEnd) {
  int openIfCount = 0;
  Text ifMarks;
  auto find = [&c](int from, const char* word) { return findWord(c.scan, from, word); };
  int p = find(1, "if");
  while (p > 0) {
    int t = find(p, "then");
    // A GOTO in place of THEN, in the IF's own statement, for an IF that stands as a word.
    int g = 0;
    if (!isLetterAt(c.scan, p - 1)) {
      for (int q = instr(p + 2, c.scan, "goto"); q > 0 && g == 0; q = instr(q + 1, c.scan, "goto"))
        if (!isLetterAt(c.scan, q - 1)) g = q;
      int colon = instr(p + 2, c.scan, ":");
      if ((t > 0 && t < g) || (colon > 0 && colon < g)) g = 0;
    }
    int thenPart;
    if (g > 0) {
      c.insertAt(g, "then : ");
      thenPart = g;
    } else if (t == 0 ||
               (t + 4 > textLength(c.scan) && thenAtTheEnd == ThenAtTheEnd::kOpensBlock)) {
      p = find(p + 1, "if");
      continue;
    } else {
      c.insertAt(t + 4, " :");
      thenPart = t;
    }
    ++openIfCount;
    ifMarks += "T";
    int e = find(thenPart, "else");
    p = find(thenPart, "if");
    while (e > 0 && (p == 0 || p > e)) {
      while (openIfCount > 0 && rightText(ifMarks, 1) == "E") {
        c.insertAt(e, ": end if ");
        e += 9;
        if (p > 0) p += 9;
        --openIfCount;
        ifMarks = leftText(ifMarks, openIfCount);
      }
      c.replaceAt(e, 4, ": else :");
      if (openIfCount > 0) midAssign(ifMarks, openIfCount, 1, "E");
      p = find(e + 3, "if");
      e = find(e + 3, "else");
    }
  }
  for (; openIfCount > 0; --openIfCount) {
    c.code = concat(c.code, ": end if ");
    c.scan = concat(c.scan, ": end if ");
  }
}

// Gives each variable its own next: "next i,j" becomes "next i: next j". A comma behind a colon
// belongs to another statement and stays.
void plainSplitNextLists(Copies& c) {
  int p = instr(1, c.scan + " ", "next ");
  while (p > 0) {
    int comma = instr(p, c.scan, ","), colon = instr(p, c.scan, ":");
    while (comma > 0 && (colon == 0 || comma < colon)) {
      c.replaceAt(comma, 1, ": next ");
      // This is the start of the new next. Searching from before it would find the colon just
      // written and end the list too early.
      p = comma + 2;
      comma = instr(p, c.scan, ",");
      colon = instr(p, c.scan, ":");
    }
    p = instr(p + 1, c.scan + " ", "next ");
  }
}

bool isDigitAt(const Text& t, int p) {
  // Past the end b is empty and has to compare below "0", or the digit loops would not stop.
  Text b = midText(t, p, 1);
  return compareText(b, "0") >= 0 && compareText(b, "9") <= 0;
}

// Given a reference: its keyword, the position of its digits (1-based) and the digits.
using PlainHandler = std::function<std::optional<Text>(const Text& keyword, int s, const Text& d)>;

void plainReferenceScan(Copies& c, const PlainHandler& handler) {
  Text& t = c.scan;
  for (std::string_view keyword : kReferenceKeywords) {
    Text k(keyword);
    int p = instr(t, k);
    while (p > 0) {
      if (k == "run" && isLetterAt(t, p - 1)) {
        p = instr(p + 1, t, k);
        continue;
      }
      p += textLength(k);
      while (midText(t, p, 1) == " ") ++p;
      for (;;) {
        int s = p;
        while (isDigitAt(t, p)) ++p;
        Text d = midText(t, s, p - s);
        if (!d.empty() && d != "0") {
          if (auto r = handler(k, s, d)) {
            c.replaceAt(s, textLength(d), *r);
            p = s + textLength(*r);
          }
        }
        while (midText(t, p, 1) == " ") ++p;
        if (midText(t, p, 1) != ",") break;
        ++p;
        while (midText(t, p, 1) == " ") ++p;
      }
      p = instr(p, t, k);
    }
  }
}

// The first place at or after from where a remark or a DATA statement begins in t, or 0.
int plainNextTail(const Text& t, int from) {
  for (int p = from; p <= textLength(t); ++p) {
    if (midText(t, p, 1) == "'") return p;
    if (!isLetterAt(t, p - 1) && (midText(t, p, 4) == "data" || midText(t, p, 3) == "rem"))
      return p;
  }
  return 0;
}

bool onlyBlanksAndColons(const Text& t, int from, int to) {
  for (int p = from; p < to; ++p)
    if (midText(t, p, 1) != " " && midText(t, p, 1) != ":") return false;
  return true;
}

// The tails of a folded text with its literals blotted out: every DATA statement that code
// follows, from its start up to its colon, and where the tail no code follows begins (or 0).
struct PlainTails {
  std::vector<std::pair<int, int>> data;
  int last = 0;
};

PlainTails plainTails(const Text& t) {
  std::vector<std::pair<int, int>> all;  // each tail: its start and where it ends
  for (int p = 1, i = plainNextTail(t, 1); i > 0; i = plainNextTail(t, p)) {
    int colon = midText(t, i, 1) == "d" ? instr(i + 4, t, ":") : 0;
    if (colon == 0) {
      all.emplace_back(i, textLength(t) + 1);
      break;
    }
    all.emplace_back(i, colon);
    p = colon + 1;
  }
  PlainTails tails;
  size_t k = all.size();
  if (k > 0 && onlyBlanksAndColons(t, all.back().second, textLength(t) + 1)) {
    --k;
    while (k > 0 && onlyBlanksAndColons(t, all[k - 1].second, all[k].first)) --k;
    tails.last = all[k].first;
  }
  tails.data.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k));
  return tails;
}

Text plainFullCheckText(Text t) {
  for (int p = instr(t, "\t"); p > 0; p = instr(t, "\t")) midAssign(t, p, 1, " ");
  for (int q1 = instr(t, "\""); q1 > 0; q1 = instr(t, "\"")) {
    int q2 = instr(q1 + 1, t + "\"", "\"");
    t = leftText(t, q1 - 1) + "<>" + midText(t, q2 + 1);
  }
  return toLowerOutsideQuotes(t);
}

Text plainCheckText(const Text& line) {
  Text t = plainFullCheckText(line);
  if (int last = plainTails(t).last; last > 0)
    if (int p = instr(last, t, "data"); p > 0) t = leftText(t, p + 3);
  return t;
}

// The check text with its DATA items and its remark blotted out: the code references stand in.
Text plainCheckedCode(const Text& line) {
  Text t = plainFullCheckText(line);
  PlainTails tails = plainTails(t);
  for (auto [start, colon] : tails.data)
    midAssign(t, start, colon - start, repeatChar(colon - start, '#'));
  if (tails.last > 0) t = leftText(t, tails.last - 1);
  return t;
}

// The three texts of a prepared line.
struct PlainLine {
  Text codeText, scanText, tailText;
  std::vector<Text> dataTails;
};

PlainLine plainPrepareLine(Text line) {
  while (!line.empty() && instr(" \t0123456789", leftText(line, 1)) > 0) line = midText(line, 2);
  PlainLine out{line, line, "", {}};
  for (int q1 = instr(out.scanText, "\""); q1 > 0; q1 = instr(out.scanText, "\"")) {
    int q2 = instr(q1 + 1, out.scanText + "\"", "\"");
    midAssign(out.scanText, q1, q2 - q1 + 1, repeatChar(q2 - q1 + 1, kMaskByte));
  }
  for (int p = instr(out.scanText, "\t"); p > 0; p = instr(out.scanText, "\t"))
    midAssign(out.scanText, p, 1, " ");
  out.scanText = toLowerOutsideQuotes(out.scanText);
  PlainTails tails = plainTails(out.scanText);
  for (auto [start, colon] : tails.data)
    out.dataTails.push_back(midText(line, start, colon - start));
  if (tails.last > 0) out.tailText = midText(line, tails.last);
  // Only the TABs of the code become blanks: those the scan copy has as blanks.
  for (int p = 1; p <= textLength(line); ++p)
    if (midText(out.scanText, p, 1) == " ") midAssign(out.codeText, p, 1, " ");
  // Cut from the back, so that the places found stay right.
  if (tails.last > 0) {
    out.scanText = leftText(out.scanText, tails.last - 1);
    out.codeText = leftText(out.codeText, tails.last - 1);
  }
  for (auto span = tails.data.rbegin(); span != tails.data.rend(); ++span) {
    auto [start, colon] = *span;
    out.scanText = leftText(out.scanText, start - 1) + midText(out.scanText, colon + 1);
    out.codeText = leftText(out.codeText, start - 1) + midText(out.codeText, colon + 1);
  }
  out.codeText = toLowerOutsideQuotes(out.codeText);
  while (!out.scanText.empty() &&
         (rightText(out.scanText, 1) == ":" || rightText(out.scanText, 1) == " ")) {
    out.scanText = leftText(out.scanText, textLength(out.scanText) - 1);
    out.codeText = leftText(out.codeText, textLength(out.codeText) - 1);
  }
  return out;
}

// Lines made of the words that matter to the rewriting, in any order.
class LineMaker {
 public:
  explicit LineMaker(unsigned seed) : random_(seed) {}
  Text make(bool withCapitals) {
    static const char* const kWords[] = {
        "if ",    "then ",   "else ",  "next ",   "goto ",  "gosub ",  "then",    "else",
        "if",     "next",    "i",      "j",       ",",      ":",       " ",       "  ",
        "10",     "0",       "00",     "\"",      "x",      "data",    "rem",     "'",
        "end if", "elseif ", "print ", "return ", "\t",     "restore", "resume ", "L1",
        "dif ",   "7",       "Goto ",  "THEN ",   "ELSE ",  "IF ",     "\x8E",    "els",
        "e",      "l",       "go",     "to",      "then10", "else5,6", "ret",     "urn",
        "DaTa",   "GoSuB\t", "\t,",    "RESTORE", "ElSe",   "run",     "RUN ",    "(",
        ")",      "goto",    "GOTO",   "Rem",     "pre",    "my",      "t",       "a"};
    Text line;
    int words = std::uniform_int_distribution<int>(0, 24)(random_);
    for (int i = 0; i < words; ++i) {
      Text w = kWords[std::uniform_int_distribution<size_t>(0, std::size(kWords) - 1)(random_)];
      if (!withCapitals) w = toLowerOutsideQuotes(w);
      line += w;
    }
    return line;
  }

 private:
  std::mt19937 random_;
};

using testing::maskedCopy;

constexpr int kLines = 20000;

TEST(Differential, ExpandIfsAndSplitNextListsMatchTheStepByStepForm) {
  LineMaker maker(1);
  for (int i = 0; i < kLines; ++i) {
    Text code = maker.make(false);
    for (ThenAtTheEnd form : {ThenAtTheEnd::kOpensBlock, ThenAtTheEnd::kEmptyPart}) {
      Copies plain{code, maskedCopy(code)};
      plainExpandIfs(plain, form);
      plainSplitNextLists(plain);
      Text fastCode = code, fastScan = maskedCopy(code);
      testing::expandIfsAndSplitNextLists(fastCode, fastScan, form);
      ASSERT_EQ(fastCode, plain.code) << code;
      ASSERT_EQ(fastScan, plain.scan) << code;
    }
  }
}

TEST(Differential, FindReferencesMatchesTheStepByStepForm) {
  // The step-by-step form sweeps the check text; the fast one the line as read.
  LineMaker maker(2);
  for (int i = 0; i < kLines; ++i) {
    Text line = maker.make(i % 2 == 0);
    Text checkedCode = plainCheckedCode(line);
    Copies plain{checkedCode, checkedCode};
    std::vector<std::string> plainFound, fastFound;
    plainReferenceScan(plain, [&plainFound](const Text& k, int, const Text& d) {
      plainFound.push_back(k + " " + d);
      return std::optional<Text>();
    });
    std::vector<Reference> found;
    findReferences(line, found);
    for (size_t r = 1; r < found.size(); ++r) ASSERT_LT(found[r - 1].start, found[r].start) << line;
    // The step-by-step form takes them keyword by keyword.
    std::stable_sort(found.begin(), found.end(),
                     [](const Reference& a, const Reference& b) { return a.keyword < b.keyword; });
    for (const Reference& r : found)
      fastFound.push_back(Text(kReferenceKeywords[r.keyword]) + " " +
                          line.substr(r.start, r.length));
    ASSERT_EQ(fastFound, plainFound) << line;
  }
}

TEST(Differential, LinePreparationAndCheckTextMatchTheStepByStepForm) {
  LineMaker maker(3);
  for (int i = 0; i < kLines; ++i) {
    Text line = maker.make(true);
    if (i % 3 == 0) line = " 10 " + line;
    PlainLine plain = plainPrepareLine(line);
    PreparedLine fast = testing::prepareLine(line);
    ASSERT_EQ(fast.code(), plain.codeText) << line;
    ASSERT_EQ(fast.scan(), plain.scanText) << line;
    ASSERT_EQ(fast.tailText, plain.tailText) << line;
    ASSERT_EQ(fast.dataTails, plain.dataTails) << line;
    ASSERT_EQ(testing::checkTextOf(line), plainCheckText(line)) << line;
  }
}

}  // namespace
}  // namespace tolvane
