#include "rewrite/if_expansion.h"

#include "rewrite/line_preparation.h"

namespace tolvane {

namespace {

// Every search of these rewrites starts at or behind the last change, and no search can match
// inside a text just inserted. So positions are kept in the coordinates of the text as it came
// in, the changed text is assembled once from front to back, and a search never looks at a
// byte twice: linear however many IFs and commas a line holds.

/// The first occurrence of a pattern at or after a position, remembered between calls.
class ForwardSearch {
 public:
  ForwardSearch(const Text& text, const char* pattern) : text_(text), pattern_(pattern) {}
  /// 0-based position of the first match at or after from, or npos.
  size_t from(size_t from) {
    if (!(searched_ && from >= start_ && (found_ == Text::npos || found_ >= from))) {
      found_ = text_.find(pattern_, from);
      start_ = from;
      searched_ = true;
    }
    return found_;
  }

 private:
  const Text& text_;
  const char* pattern_;
  bool searched_ = false;
  size_t start_ = 0;
  size_t found_ = Text::npos;
};

/// Both copies, rebuilt front to back from the texts they were. The new texts are built in
/// kept texts that trade places with the old ones, so a line's rebuild allocates nothing; only
/// one rebuild is under way at a time.
class Rebuild {
 public:
  Rebuild(const Text& code, const Text& scan) : code_(code), scan_(scan) {
    newCode_.clear();
    newScan_.clear();
    newCode_.reserve(code.size() + 64);
    newScan_.reserve(scan.size() + 64);
  }
  /// Puts text in front of the old byte at position at (0-based).
  void insert(size_t at, const char* text) { replace(at, 0, text); }
  /// Puts text in place of count old bytes from position at.
  void replace(size_t at, size_t count, const char* text) {
    newCode_.append(code_, copied_, at - copied_);
    newScan_.append(scan_, copied_, at - copied_);
    newCode_ += text;
    newScan_ += text;
    copied_ = at + count;
    requireTextLength(static_cast<long long>(newScan_.size() + scan_.size() - copied_));
  }
  /// Adds text behind everything.
  void append(const char* text) {
    finishCopy();
    newCode_ += text;
    newScan_ += text;
    requireTextLength(static_cast<long long>(newScan_.size()));
  }
  /// Hands the new texts over.
  void finish(Text& code, Text& scan) {
    finishCopy();
    code.swap(newCode_);
    scan.swap(newScan_);
    checkAligned(code, scan);
  }

 private:
  void finishCopy() {
    newCode_.append(code_, copied_, Text::npos);
    newScan_.append(scan_, copied_, Text::npos);
    copied_ = scan_.size();
  }

  const Text& code_;
  const Text& scan_;
  inline static Text newCode_, newScan_;
  size_t copied_ = 0;
};

constexpr size_t npos = Text::npos;

}  // namespace

void expandIfs(Text& codeText, Text& scanText) {
  if (scanText.find("if") == npos) return;  // no IF: nothing to expand, and nothing to copy
  static Text searchText;  // kept from line to line
  searchText.assign(scanText).push_back(' ');  // a keyword at the very end is found too
  ForwardSearch ifs(searchText, "if "), thens(searchText, "then "), elses(searchText, "else ");
  Rebuild out(codeText, scanText);
  const size_t length = scanText.size();
  Text ifMarks;  // per open IF: 'T' in its THEN part, 'E' once its ELSE was met

  size_t p = ifs.from(0);
  while (p != npos) {
    size_t t = thens.from(p);
    if (t == npos || t + 4 >= length) {
      // No THEN, or THEN is the last word: a block IF, ELSEIF or END IF stays as it is.
      p = ifs.from(p + 1);
      continue;
    }
    out.insert(t + 4, " :");
    ifMarks.push_back('T');
    size_t e = elses.from(t + 4);
    p = ifs.from(t + 4);
    while (e != npos && (p == npos || p > e)) {
      while (!ifMarks.empty() && ifMarks.back() == 'E') {
        out.insert(e, ": end if ");
        ifMarks.pop_back();
      }
      out.replace(e, 4, ": else :");
      // A surplus ELSE (no open IF left) stays as written; no mark changes.
      if (!ifMarks.empty()) ifMarks.back() = 'E';
      p = ifs.from(e + 4);
      e = elses.from(e + 4);
    }
  }
  for (size_t open = ifMarks.size(); open > 0; --open) out.append(": end if ");
  out.finish(codeText, scanText);
}

void splitNextLists(Text& codeText, Text& scanText) {
  if (scanText.find("next") == npos) return;  // no NEXT: nothing to split, and nothing to copy
  static Text searchText;
  searchText.assign(scanText).push_back(' ');
  ForwardSearch nexts(searchText, "next "), commas(scanText, ","), colons(scanText, ":");
  Rebuild out(codeText, scanText);
  size_t p = nexts.from(0);
  while (p != npos) {
    size_t resume = p + 1;
    size_t c = commas.from(p), k = colons.from(p);
    while (c != npos && (k == npos || c < k)) {
      out.replace(c, 1, ": next ");
      // The search goes on right behind the comma; the inserted "next " is never found again.
      resume = c + 1;
      c = commas.from(resume);
      k = colons.from(resume);
    }
    p = nexts.from(resume);
  }
  out.finish(codeText, scanText);
}

}  // namespace tolvane
