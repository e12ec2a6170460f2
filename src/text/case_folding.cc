#include "text/case_folding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/byte_block.h"

namespace tolvane {

namespace {

constexpr size_t kBlock = sizeof(ByteBlock);

// Folds sixteen bytes at once when none of them is from 128 on (a byte's top bit is what
// placesSet takes): then the capitals are the bytes whose distance from 'A', which wraps below
// it, is at most 25, they take bit 0x20, and a TAB turns into a blank by the bits it differs in.
bool foldBlock(ByteBlock& block) {
  if (placesSet(block) != 0) return false;
  block |= ByteBlock(block - 'A' <= 'Z' - 'A') & 0x20;
  block ^= ByteBlock(block == '\t') & ('\t' ^ ' ');
  return true;
}

// The same for the bytes of a word, when they are all printable ASCII (32 to 127).
template <class Word>
bool foldWord(Word& word) {
  constexpr Word kOnes = static_cast<Word>(~Word{0}) / 255, kHighs = kOnes * 128;
  if (((word | (word - 32 * kOnes)) & kHighs) != 0) return false;  // from 128 on, or below 32
  Word fromA = word + (128 - 'A') * kOnes;      // high bit set where the byte is 'A' or more
  Word pastZ = word + (128 - 'Z' - 1) * kOnes;  // and where it is past 'Z'
  word |= (fromA & ~pastZ & kHighs) >> 2;
  return true;
}

// Where the folded bytes go: one place, or two at once.
template <bool kTwice>
struct Places {
  char* to;
  char* alsoTo;
  void put(size_t at, const void* bytes, size_t n) const {
    std::memcpy(to + at, bytes, n);
    if constexpr (kTwice) std::memcpy(alsoTo + at, bytes, n);
  }
  /// The places from at on (the second only when there is one: no offset to a null pointer).
  Places from(size_t at) const {
    if constexpr (kTwice) return {to + at, alsoTo + at};
    return {to + at, nullptr};
  }
};

template <bool kTwice>
void copyByBytes(const char* from, size_t n, Places<kTwice> places) {
  for (size_t i = 0; i < n; ++i) {
    char c = from[i] == '\t' ? ' ' : foldedByte(from[i]);
    places.put(i, &c, 1);
  }
}

// A run of one to two words' length as two words that may overlap, both read before either is
// written.
template <class Word, bool kTwice>
void copyAsWords(const char* from, size_t n, Places<kTwice> places) {
  Word first, last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + n - sizeof last, sizeof last);
  if (!foldWord(first) || !foldWord(last)) return copyByBytes(from, n, places);
  places.put(0, &first, sizeof first);
  places.put(n - sizeof last, &last, sizeof last);
}

template <bool kTwice>
void copyFolded(const char* from, size_t n, Places<kTwice> places) {
  // Most runs are short: those are taken as pieces of a fixed size, like short copies.
  if (n < 4) return copyByBytes(from, n, places);
  if (n < 8) return copyAsWords<uint32_t>(from, n, places);
  if (n < kBlock) return copyAsWords<uint64_t>(from, n, places);
  // Block by block, the last one ending where the run ends: the bytes it takes again fold to
  // what they were folded to before.
  for (size_t at = 0;; at = std::min(at + kBlock, n - kBlock)) {
    ByteBlock block = blockAt(from + at);
    if (foldBlock(block))
      places.put(at, &block, kBlock);
    else
      copyByBytes(from + at, kBlock, places.from(at));
    if (at == n - kBlock) return;
  }
}

}  // namespace

void copyFoldedWithBlanks(const char* from, size_t n, char* to) {
  copyFolded(from, n, Places<false>{to, nullptr});
}

void copyFoldedWithBlanks(const char* from, size_t n, char* to, char* alsoTo) {
  copyFolded(from, n, Places<true>{to, alsoTo});
}

}  // namespace tolvane
