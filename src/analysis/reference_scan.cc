#include "analysis/reference_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "text/text.h"
#include "text/word_lists.h"

namespace tolvane {

namespace {

constexpr size_t kKeywordCount = std::size(kReferenceKeywords);
static_assert(kKeywordCount <= 8, "the keyword masks are bytes");

// A reference's digits and what replaces them, at their place in the text as it came in.
struct Edit {
  size_t start;
  size_t length;
  Text replacement;
};

// The keywords in list order, and for every byte the keywords that begin with it, and those
// whose second byte it is: a position is looked at closer only where both fit.
//
// The sweep moves over a window as long as the shortest keyword and, like a Horspool search,
// jumps by what the window's last byte allows: by the whole window when that byte stands in no
// keyword's start before the window's last place, else only as far as the nearest such place.
// No keyword can begin at a position jumped over.
struct Keywords {
  std::array<const Text*, kKeywordCount> words{};
  std::array<uint8_t, 256> firstByte{};
  std::array<uint8_t, 256> secondByte{};
  std::array<uint8_t, 256> jump{};
  size_t shortest = 0;

  Keywords() {
    restoreData(WordList::kReferenceKeywords);
    for (size_t k = 0; k < kKeywordCount; ++k) {
      words[k] = &readData();
      auto bit = static_cast<uint8_t>(1u << k);
      firstByte[static_cast<unsigned char>((*words[k])[0])] |= bit;
      secondByte[static_cast<unsigned char>((*words[k])[1])] |= bit;
      shortest = k == 0 ? words[k]->size() : std::min(shortest, words[k]->size());
    }
    jump.fill(static_cast<uint8_t>(shortest));
    for (const Text* word : words)
      for (size_t j = 0; j + 1 < shortest; ++j) {
        auto& by = jump[static_cast<unsigned char>((*word)[j])];
        by = std::min(by, static_cast<uint8_t>(shortest - 1 - j));
      }
  }
};

}  // namespace

// Each keyword's references are found as if it were scanned alone, in list order, with the
// replacements of the keywords before it already made. A replacement only ever stands where a
// digit run stood, and no keyword holds a digit or the "L" of a label, so it neither makes nor
// breaks an occurrence of another keyword, and no two keywords' lists share a digit run. So one
// sweep finds every occurrence, each keyword's lists are read in the text as it came in, and
// all replacements are put in at the end.
void referenceScan(Text& text, const ReferenceHandler& handler, Text* twin) {
  static const Keywords keywords;
  static std::array<std::vector<uint32_t>, kKeywordCount> occurrences;
  static std::vector<Edit> edits;
  unsigned present = 0;  // a bit for each keyword met; only its list is cleared and read
  edits.clear();

  const size_t n = text.size();
  const char* bytes = text.data();
  const auto* u = reinterpret_cast<const unsigned char*>(bytes);
  const size_t last = keywords.shortest - 1;
  for (size_t i = 0; i + last < n; i += keywords.jump[u[i + last]]) {
    unsigned mask = keywords.firstByte[u[i]];
    if (mask == 0) continue;
    for (mask &= keywords.secondByte[u[i + 1]]; mask != 0; mask &= mask - 1) {
      auto k = static_cast<size_t>(std::countr_zero(mask));
      const Text& word = *keywords.words[k];
      if (i + word.size() <= n && std::memcmp(bytes + i, word.data(), word.size()) == 0) {
        if (!(present & (1u << k))) occurrences[k].clear();
        present |= 1u << k;
        occurrences[k].push_back(static_cast<uint32_t>(i));
      }
    }
  }

  auto at = [bytes, n](size_t p) { return p < n ? bytes[p] : '\0'; };  // past the end: no match
  for (size_t k = 0; present >> k != 0; ++k) {
    if (!(present & (1u << k))) continue;
    const Text& keyword = *keywords.words[k];
    const std::vector<uint32_t>& found = occurrences[k];
    for (size_t next = 0; next < found.size();) {
      size_t p = found[next] + keyword.size();
      while (at(p) == ' ') ++p;
      for (;;) {
        size_t s = p;
        while (p < n && isDigit(bytes[p])) ++p;
        if (p > s && !(p - s == 1 && bytes[s] == '0')) {
          if (std::optional<Text> r = handler(keyword, std::string_view(bytes + s, p - s)))
            edits.push_back({s, p - s, std::move(*r)});
        }
        while (at(p) == ' ') ++p;
        if (at(p) != ',') break;
        ++p;
        while (at(p) == ' ') ++p;
      }
      // The search for the keyword goes on behind the list.
      while (next < found.size() && found[next] < p) ++next;
    }
  }
  if (edits.empty()) return;

  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.start < b.start; });
  long long length = static_cast<long long>(n);
  for (const Edit& e : edits)
    length += static_cast<long long>(e.replacement.size()) - static_cast<long long>(e.length);
  requireTextLength(length);
  // Built in a kept text that then trades places with the old one, so no room is allocated.
  static Text scratch;
  auto rebuild = [](Text& old, size_t newLength) {
    scratch.resize(newLength);
    char* out = scratch.data();
    size_t copied = 0;
    for (const Edit& e : edits) {
      out = std::copy(old.data() + copied, old.data() + e.start, out);
      out = std::copy(e.replacement.begin(), e.replacement.end(), out);
      copied = e.start + e.length;
    }
    std::copy(old.data() + copied, old.data() + old.size(), out);
    old.swap(scratch);
  };
  if (twin) rebuild(*twin, static_cast<size_t>(length));
  rebuild(text, static_cast<size_t>(length));
}

}  // namespace tolvane
