#include "text/case_folding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/byte_scan.h"
#include "text/short_bytes.h"

namespace tolvane {

namespace {

// Folds a block at once when none of its bytes is from 128 on (a byte's top bit is what bitsOf
// takes): then the capitals are the bytes whose distance from 'A', which wraps below it, is at
// most 25, they take bit 0x20, and a TAB turns into a blank by the bits it differs in.
bool foldBlock(ByteBlock& block) {
  if (bitsOf(block) != 0) return false;
  block |= ByteBlock(block - 'A' <= 'Z' - 'A') & 0x20;
  block ^= ByteBlock(block == '\t') & ('\t' ^ ' ');
  return true;
}

// The same for the bytes of a piece (an unsigned integer of a few bytes), when they are all
// printable ASCII (32 to 127).
template <class Piece>
bool foldPiece(Piece& piece) {
  constexpr Piece kOnes = static_cast<Piece>(~Piece{0}) / 255, kHighs = kOnes * 128;
  if (((piece | (piece - 32 * kOnes)) & kHighs) != 0) return false;  // from 128 on, or below 32
  Piece fromA = piece + (128 - 'A') * kOnes;      // high bit set where the byte is 'A' or more
  Piece pastZ = piece + (128 - 'Z' - 1) * kOnes;  // and where it is past 'Z'
  piece |= (fromA & ~pastZ & kHighs) >> 2;
  return true;
}

// Where the folded bytes go: one destination, or two at once.
template <bool kTwice>
struct Destinations {
  char* to;
  char* alsoTo;
  void put(size_t at, const void* bytes, size_t n) const {
    std::memcpy(to + at, bytes, n);
    if constexpr (kTwice) std::memcpy(alsoTo + at, bytes, n);
  }
  /// The destinations from at on (the second only when there is one: no offset to a null
  /// pointer).
  Destinations from(size_t at) const {
    if constexpr (kTwice) return {to + at, alsoTo + at};
    return {to + at, nullptr};
  }
};

template <bool kTwice>
void copyByBytes(const char* from, size_t n, Destinations<kTwice> out) {
  for (size_t i = 0; i < n; ++i) {
    char c = from[i] == '\t' ? ' ' : foldedByte(from[i]);
    out.put(i, &c, 1);
  }
}

// A run of one to two pieces' length as two pieces that may overlap, both read before either is
// written.
template <class Piece, bool kTwice>
void copyAsPieces(const char* from, size_t n, Destinations<kTwice> out) {
  Piece first, last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + n - sizeof last, sizeof last);
  if (!foldPiece(first) || !foldPiece(last)) return copyByBytes(from, n, out);
  out.put(0, &first, sizeof first);
  out.put(n - sizeof last, &last, sizeof last);
}

template <bool kTwice>
void copyFolded(const char* from, size_t n, Destinations<kTwice> out) {
  // Most runs are short: those are taken as pieces of a fixed size, like short copies.
  if (n < 4) return copyByBytes(from, n, out);
  if (n < 8) return copyAsPieces<uint32_t>(from, n, out);
  if (n < kBlockSize) return copyAsPieces<uint64_t>(from, n, out);
  // Block by block; the last block, which ends where the run ends, folds the bytes it takes
  // again to what they were folded to before.
  readBlocks(std::string_view(from, n), 0, [out](const char* bytes, size_t at, BlockBits) {
    ByteBlock block = blockAt(bytes);
    if (foldBlock(block))
      out.put(at, &block, kBlockSize);
    else
      copyByBytes(bytes, kBlockSize, out.from(at));
    return false;
  });
}

}  // namespace

void copyFoldedWithBlanks(const char* from, size_t n, char* to) {
  copyFolded(from, n, Destinations<false>{to, nullptr});
}

void copyFoldedWithBlanks(const char* from, size_t n, char* to, char* alsoTo) {
  copyFolded(from, n, Destinations<true>{to, alsoTo});
}

}  // namespace tolvane
