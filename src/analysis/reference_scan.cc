#include "analysis/reference_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "analysis/line_numbers.h"
#include "text/string_literals.h"
#include "text/text.h"
#include "text/word_lists.h"

namespace tolvane {

namespace {

constexpr size_t kKeywordCount = std::size(kReferenceKeywords);
// The words the sweep looks for: the keywords, "data", whose items are passed over up to the
// colon that ends them, and "rem", behind which nothing is looked at.
constexpr size_t kData = kKeywordCount;
constexpr size_t kRem = kKeywordCount + 1;
constexpr size_t kWordCount = kKeywordCount + 2;
using WordMask = uint16_t;
static_assert(kWordCount <= 8 * sizeof(WordMask), "a word mask has a bit for every word");

constexpr auto kWords = [] {
  std::array<std::string_view, kWordCount> words{};
  for (size_t w = 0; w < kKeywordCount; ++w) words[w] = kReferenceKeywords[w];
  words[kData] = "data";
  words[kRem] = "rem";
  return words;
}();
constexpr std::string_view word(size_t w) { return kWords[w]; }
// "data", "rem" and "run" right behind a letter stand inside a name.
constexpr bool isWholeWordOnly(size_t w) {
  return w == kData || w == kRem || kReferenceKeywords[w] == "run";
}

// A word's letter as the capital the line may hold instead.
constexpr unsigned char capital(char c) { return static_cast<unsigned char>(upperAscii(c)); }

// For every byte the words that begin with it, and those whose second byte it is, in either
// case: a position is looked at closer only where both fit.
//
// The sweep moves over a window one byte longer than the shortest word and, like a Horspool
// search, jumps by what the window's last byte allows: by the whole window when that byte
// stands in no word's first bytes before the window's last place, else only as far as the
// nearest such place. No word can begin at a position jumped over; a shortest word at the very
// end, where no window fits, is looked at apart.
struct WordTable {
  std::array<WordMask, 256> firstByte{};
  std::array<WordMask, 256> secondByte{};
  std::array<uint8_t, 256> jump{};
  size_t shortest = 255;
  size_t window = 0;
  WordMask shortestWords = 0;

  constexpr WordTable() {
    for (size_t w = 0; w < kWordCount; ++w) {
      std::string_view letters = word(w);
      auto bit = static_cast<WordMask>(1u << w);
      for (unsigned char b : {static_cast<unsigned char>(letters[0]), capital(letters[0])})
        firstByte[b] |= bit;
      for (unsigned char b : {static_cast<unsigned char>(letters[1]), capital(letters[1])})
        secondByte[b] |= bit;
      shortest = std::min(shortest, letters.size());
    }
    window = shortest + 1;
    for (size_t w = 0; w < kWordCount; ++w)
      if (word(w).size() == shortest) shortestWords |= static_cast<WordMask>(1u << w);
    jump.fill(static_cast<uint8_t>(window));
    for (size_t w = 0; w < kWordCount; ++w)
      for (size_t j = 0; j + 1 < window; ++j)
        for (unsigned char b : {static_cast<unsigned char>(word(w)[j]), capital(word(w)[j])})
          jump[b] = std::min(jump[b], static_cast<uint8_t>(window - 1 - j));
  }
};

constexpr WordTable kTable;
static_assert(kTable.shortest >= 2, "the sweep looks at a word's first two bytes");

// Every word is small letters, so a byte matches a letter when it is that letter or its capital.
// The first two are those the tables matched already.
bool holdsWordBehindTwo(const char* at, std::string_view letters) {
  for (size_t j = 2; j < letters.size(); ++j)
    if ((at[j] | 0x20) != letters[j]) return false;
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Walks the rest of a list from the comma at p, up to to at most, appending the references of
// keyword w; gives where the list ends. Most lists are one number: the rest stands apart from
// the sweep, marked cold so that the sweep's loop keeps its values in registers, and a list of
// many numbers has their digits summed eight at a time.
[[gnu::cold]] size_t walkListBehind(std::string_view line, size_t p, size_t to, size_t w,
                                    std::vector<Reference>& found) {
  const char* bytes = line.data();
  auto at = [bytes, to](size_t q) { return q < to ? bytes[q] : '\0'; };  // a literal: no match
  while (at(p) == ',') {
    ++p;
    while (isBlank(at(p))) ++p;
    size_t s = p;
    // A run never reaches behind to: a literal's quote stands there, or the line ends.
    DigitRun run = digitRunAt(line, p);
    p += run.length;
    if (run.length != 0 && !(run.length == 1 && bytes[s] == '0'))
      found.push_back({static_cast<uint16_t>(s), static_cast<uint16_t>(run.length),
                       static_cast<uint8_t>(w), run.number});
    while (isBlank(at(p))) ++p;
  }
  return p;
}

// Per keyword, the end of its last list; a line is never longer than a text.
using Resumes = std::array<uint16_t, kKeywordCount>;
static_assert(kMaxTextLength <= UINT16_MAX);

// What the sweep carries from one run of code to the next.
struct SweepState {
  Resumes resume{};
  // In the items of a DATA statement, which neither a literal nor a remark mark ends.
  bool inData = false;
};

// The first c at or after from and before to in line, or to.
size_t findIn(std::string_view line, size_t from, size_t to, char c) {
  if (from >= to) return to;
  const void* at = std::memchr(line.data() + from, c, to - from);
  return at ? static_cast<size_t>(static_cast<const char*>(at) - line.data()) : to;
}

// Sweeps from..end of line, code with no remark mark in it. Gives where a DATA statement or a
// remark ("rem") begins in it, or end.
size_t sweepStatements(std::string_view line, size_t from, size_t end, Resumes& resume,
                       std::vector<Reference>& found, bool& remark) {
  const char* bytes = line.data();
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  auto at = [bytes, end](size_t p) { return p < end ? bytes[p] : '\0'; };  // a literal: no match
  // The words that begin at i; gives where a DATA statement or remark begins there, or end.
  auto lookAt = [&](size_t i, unsigned mask) __attribute__((always_inline)) {
    for (; mask != 0; mask &= mask - 1) {
      auto w = static_cast<size_t>(std::countr_zero(mask));
      std::string_view letters = word(w);
      if (i + letters.size() > end || !holdsWordBehindTwo(bytes + i, letters)) continue;
      if (isWholeWordOnly(w) && i > 0 && isLetter(bytes[i - 1])) [[unlikely]]
        continue;
      if (w >= kKeywordCount) {
        remark = w == kRem;
        return i;
      }
      if (i < resume[w]) continue;
      size_t p = i + letters.size();
      while (isBlank(at(p))) ++p;
      size_t s = p;
      uint32_t number = 0;  // wraps modulo 2^32, a multiple of 65536, as lineNumberOf's sum
      for (; p < end && isDigit(bytes[p]); ++p)
        number = number * 10 + static_cast<uint32_t>(bytes[p] - '0');
      if (p > s && !(p - s == 1 && bytes[s] == '0'))
        found.push_back({static_cast<uint16_t>(s), static_cast<uint16_t>(p - s),
                         static_cast<uint8_t>(w), static_cast<uint16_t>(number & 0xFFFF)});
      while (isBlank(at(p))) ++p;
      if (at(p) == ',') [[unlikely]]
        p = walkListBehind(line, p, end, w, found);
      resume[w] = static_cast<uint16_t>(p);
    }
    return end;
  };
  if (end - from < kTable.shortest) return end;  // no word fits
  const size_t last = kTable.window - 1;
  if (end - from >= kTable.window) {
    // The window is moved by a pointer, which no jump takes past the end of the run.
    const unsigned char* const stop = u + end - last;
    for (const unsigned char* window = u + from; window < stop;
         window += kTable.jump[window[last]]) {
      unsigned mask = kTable.firstByte[*window];
      if (mask == 0) continue;
      const auto i = static_cast<size_t>(window - u);
      if (size_t tail = lookAt(i, mask & kTable.secondByte[u[i + 1]]); tail != end) return tail;
    }
  }
  // Where only a shortest word fits.
  const size_t i = end - kTable.shortest;
  unsigned mask = kTable.firstByte[u[i]] & kTable.shortestWords;
  return mask == 0 ? end : lookAt(i, mask & kTable.secondByte[u[i + 1]]);
}

// Sweeps the code from..to of line (no literal and no remark mark in it). False once a remark
// begins.
bool sweepCode(std::string_view line, size_t from, size_t to, SweepState& state,
               std::vector<Reference>& found) {
  for (;;) {
    if (state.inData) {
      size_t colon = findIn(line, from, to, ':');
      if (colon == to) return true;  // the items go on behind the next literal or mark
      state.inData = false;
      from = colon + 1;
    }
    bool remark = false;
    size_t tail = sweepStatements(line, from, to, state.resume, found, remark);
    if (remark) return false;
    if (tail == to) return true;
    state.inData = true;
    from = tail + 4;
  }
}

}  // namespace

// Keyword by keyword, each occurrence's list is walked and the search for that keyword goes on
// behind the list. A list holds only blanks, digits and commas, so no other keyword begins
// inside it, and one sweep in text order, skipping for each keyword the occurrences inside its
// own last list, finds the same references, already in text order.
//
// The check text folds the line and makes each literal "<>": neither holds a letter, a blank, a
// digit, a comma or a colon, so the code between literals is swept as it stands, each run
// apart, its letters compared in either case and its TABs taken as blanks. The items of a DATA
// statement and a remark hold no reference.
void findReferences(std::string_view line, std::vector<Reference>& found) {
  SweepState state;
  const size_t n = line.size();
  // The code runs between literals and remark marks, each looked for in one search.
  for (size_t from = 0; from < n;) {
    size_t stop = findEitherByte(line, from, '"', '\'');
    if (stop > from && !sweepCode(line, from, stop, state, found)) return;
    if (stop == n) return;
    if (line[stop] == '\'') {
      if (!state.inData) return;  // a remark
      from = stop + 1;
      continue;
    }
    // A literal that is not closed runs to the end of the line.
    from = std::min(findQuote(line, stop + 1), n - 1) + 1;
  }
}

}  // namespace tolvane
