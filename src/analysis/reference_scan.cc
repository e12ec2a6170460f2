#include "analysis/reference_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>

#include "text/byte_scan.h"
#include "text/string_literals.h"
#include "text/text.h"
#include "text/word_lists.h"

namespace tolvane {

namespace {

constexpr size_t kKeywordCount = std::size(kReferenceKeywords);
// The words the sweep looks for: the keywords, and "data", behind which nothing is looked at.
constexpr size_t kData = kKeywordCount;
constexpr size_t kWordCount = kKeywordCount + 1;
// One bit per word, in the narrowest type that holds them all.
using WordBits = std::conditional_t<kWordCount <= 8, uint8_t,
                                    std::conditional_t<kWordCount <= 16, uint16_t, uint32_t>>;
static_assert(kWordCount <= 32, "the word bits fit in 32");

constexpr std::string_view word(size_t w) { return w == kData ? "data" : kReferenceKeywords[w]; }

// A word's letter as the capital the line may hold instead.
constexpr unsigned char capital(char c) { return static_cast<unsigned char>(upperAscii(c)); }

// For every byte the words that begin with it, and those whose second byte it is, in either
// case: a position is looked at closer only where both fit.
//
// The sweep moves over a window as long as the shortest word and, like a Horspool search,
// jumps by what the window's last byte allows: by the whole window when that byte stands in no
// word's start before the window's last position, else only as far as the nearest such one. No
// word can begin at a position jumped over.
struct WordTable {
  std::array<WordBits, 256> firstByte{};
  std::array<WordBits, 256> secondByte{};
  std::array<uint8_t, 256> jump{};
  size_t shortest = 255;

  constexpr WordTable() {
    for (size_t w = 0; w < kWordCount; ++w) {
      std::string_view letters = word(w);
      auto bit = static_cast<WordBits>(1u << w);
      for (unsigned char b : {static_cast<unsigned char>(letters[0]), capital(letters[0])})
        firstByte[b] |= bit;
      for (unsigned char b : {static_cast<unsigned char>(letters[1]), capital(letters[1])})
        secondByte[b] |= bit;
      shortest = std::min(shortest, letters.size());
    }
    jump.fill(static_cast<uint8_t>(shortest));
    for (size_t w = 0; w < kWordCount; ++w)
      for (size_t j = 0; j + 1 < shortest; ++j)
        for (unsigned char b : {static_cast<unsigned char>(word(w)[j]), capital(word(w)[j])})
          jump[b] = std::min(jump[b], static_cast<uint8_t>(shortest - 1 - j));
  }
};

constexpr WordTable kTable;
static_assert(kTable.shortest >= 2, "the sweep looks at a word's first two bytes");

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
      found.push_back({static_cast<TextPosition>(s), static_cast<TextPosition>(run.length),
                       static_cast<uint8_t>(w), run.number});
    while (isBlank(at(p))) ++p;
  }
  return p;
}

// Per keyword, the end of its last list; a line is never longer than a text.
using Resumes = std::array<TextPosition, kKeywordCount>;

// Sweeps the code from..to of line (no literal in it). False once "data" is met.
bool sweepCode(std::string_view line, size_t from, size_t to, Resumes& resume,
               std::vector<Reference>& found) {
  const char* bytes = line.data();
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  auto at = [bytes, to](size_t p) { return p < to ? bytes[p] : '\0'; };  // a literal: no match
  const size_t last = kTable.shortest - 1;
  if (to - from < kTable.shortest) return true;  // no word fits
  // The window is moved by a pointer, which no jump takes past the end of the run.
  const unsigned char* const stop = u + to - last;
  for (const unsigned char* window = u + from; window < stop; window += kTable.jump[window[last]]) {
    unsigned mask = kTable.firstByte[*window];
    if (mask == 0) continue;
    const auto i = static_cast<size_t>(window - u);
    for (mask &= kTable.secondByte[u[i + 1]]; mask != 0; mask &= mask - 1) {
      auto w = static_cast<size_t>(std::countr_zero(mask));
      std::string_view letters = word(w);
      // The tables matched the first two bytes already.
      if (!wordInEitherCaseAt({bytes, to}, i, letters, 2)) continue;
      if (w == kData) return false;
      if (i < resume[w]) continue;
      size_t p = i + letters.size();
      while (isBlank(at(p))) ++p;
      size_t s = p;
      // A run never reaches behind to: a literal's quote stands there, or the line ends. Most
      // keywords have no number behind them.
      DigitRun run = p < to && isDigit(bytes[p]) ? digitRunAt(line, p) : DigitRun{0, 0};
      p += run.length;
      if (run.length != 0 && !(run.length == 1 && bytes[s] == '0'))
        found.push_back({static_cast<TextPosition>(s), static_cast<TextPosition>(run.length),
                         static_cast<uint8_t>(w), run.number});
      while (isBlank(at(p))) ++p;
      if (at(p) == ',') [[unlikely]]
        p = walkListBehind(line, p, to, w, found);
      resume[w] = static_cast<TextPosition>(p);
    }
  }
  return true;
}

}  // namespace

// Keyword by keyword, each occurrence's list is walked and the search for that keyword goes on
// behind the list. A list holds only blanks, digits and commas, so no other keyword begins
// inside it, and one sweep in text order, skipping for each keyword the occurrences inside its
// own last list, finds the same references, already in text order.
//
// The check text folds the line and makes each literal "<>": neither holds a letter, a blank, a
// digit or a comma, so the code between literals is swept as it stands, each run apart, its
// letters compared in either case and its TABs taken as blanks. No word begins inside "data",
// so stopping where it begins is cutting behind it.
void findReferences(std::string_view line, std::vector<Reference>& found) {
  Resumes resume{};
  walkLiterals(
      line, [&](size_t from, size_t to) { return sweepCode(line, from, to, resume, found); },
      [](size_t, size_t) {});
}

}  // namespace tolvane
