#include "analysis/reference_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "text/text.h"
#include "text/word_lists.h"

namespace tolvane {

namespace {

constexpr size_t kKeywordCount = std::size(kReferenceKeywords);
static_assert(kKeywordCount <= 8, "the keyword masks are bytes");

// For every byte the keywords that begin with it, and those whose second byte it is: a
// position is looked at closer only where both fit.
//
// The sweep moves over a window as long as the shortest keyword and, like a Horspool search,
// jumps by what the window's last byte allows: by the whole window when that byte stands in no
// keyword's start before the window's last place, else only as far as the nearest such place.
// No keyword can begin at a position jumped over.
struct KeywordTable {
  std::array<uint8_t, 256> firstByte{};
  std::array<uint8_t, 256> secondByte{};
  std::array<uint8_t, 256> jump{};
  size_t shortest = 255;

  constexpr KeywordTable() {
    for (size_t k = 0; k < kKeywordCount; ++k) {
      std::string_view word = kReferenceKeywords[k];
      auto bit = static_cast<uint8_t>(1u << k);
      firstByte[static_cast<unsigned char>(word[0])] |= bit;
      secondByte[static_cast<unsigned char>(word[1])] |= bit;
      shortest = std::min(shortest, word.size());
    }
    jump.fill(static_cast<uint8_t>(shortest));
    for (std::string_view word : kReferenceKeywords)
      for (size_t j = 0; j + 1 < shortest; ++j) {
        auto& by = jump[static_cast<unsigned char>(word[j])];
        by = std::min(by, static_cast<uint8_t>(shortest - 1 - j));
      }
  }
};

constexpr KeywordTable kTable;
static_assert(kTable.shortest >= 2, "the sweep looks at a keyword's first two bytes");

}  // namespace

bool standsForGoto(uint8_t keyword) {
  std::string_view word = kReferenceKeywords[keyword];
  return word == "then" || word == "else";
}

// Keyword by keyword, each occurrence's list is walked and the search for that keyword goes on
// behind the list. A list holds only blanks, digits and commas, so no other keyword begins
// inside it, and one sweep in text order, skipping for each keyword the occurrences inside its
// own last list, finds the same references, already in text order.
void findReferences(std::string_view text, std::vector<Reference>& found) {
  std::array<size_t, kKeywordCount> resume{};  // per keyword: the end of its last list
  const size_t n = text.size();
  const char* bytes = text.data();
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  auto at = [bytes, n](size_t p) { return p < n ? bytes[p] : '\0'; };  // past the end: no match
  const size_t last = kTable.shortest - 1;
  for (size_t i = 0; i + last < n; i += kTable.jump[u[i + last]]) {
    unsigned mask = kTable.firstByte[u[i]];
    if (mask == 0) continue;
    for (mask &= kTable.secondByte[u[i + 1]]; mask != 0; mask &= mask - 1) {
      auto k = static_cast<size_t>(std::countr_zero(mask));
      std::string_view word = kReferenceKeywords[k];
      if (i < resume[k] || i + word.size() > n ||
          std::memcmp(bytes + i, word.data(), word.size()) != 0)
        continue;
      size_t p = i + word.size();
      while (at(p) == ' ') ++p;
      for (;;) {
        size_t s = p;
        while (p < n && isDigit(bytes[p])) ++p;
        if (p > s && !(p - s == 1 && bytes[s] == '0'))
          found.push_back(
              {static_cast<uint16_t>(s), static_cast<uint16_t>(p - s), static_cast<uint8_t>(k)});
        while (at(p) == ' ') ++p;
        if (at(p) != ',') break;
        ++p;
        while (at(p) == ' ') ++p;
      }
      resume[k] = p;
    }
  }
}

}  // namespace tolvane
