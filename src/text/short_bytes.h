#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/byte_block.h"

namespace tolvane {

// The texts of the hot paths are short (a label, a line number, a statement): they are copied
// and looked at as two pieces of a fixed size, one at the start and one at the end, which may
// overlap. A piece of p bytes covers every length from p to 2p, in place of a call or a loop
// over the bytes.

namespace short_bytes {

template <class Piece>
Piece pieceAt(const char* p) {
  Piece piece;
  std::memcpy(&piece, p, sizeof piece);
  return piece;
}

template <class Piece>
void copyPieces(char* to, const char* from, size_t n) {
  Piece first = pieceAt<Piece>(from), last = pieceAt<Piece>(from + n - sizeof(Piece));
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + n - sizeof(Piece), &last, sizeof last);
}

template <class Piece>
bool samePieces(const char* a, const char* b, size_t n) {
  size_t end = n - sizeof(Piece);
  return pieceAt<Piece>(a) == pieceAt<Piece>(b) &&
         pieceAt<Piece>(a + end) == pieceAt<Piece>(b + end);
}

}  // namespace short_bytes

// Inlined into a build without optimisation, the long branch is taken as reachable from a caller
// whose buffer only short copies reach, and GCC warns of an overflow that cannot happen.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

/// Copies the n bytes from from to to (which do not overlap).
[[gnu::always_inline]] inline void copyShort(char* to, const char* from, size_t n) {
  using namespace short_bytes;
  if (n > 2 * kBlockSize) {
    std::memcpy(to, from, n);
  } else if (n >= kBlockSize) {
    copyPieces<ByteBlock>(to, from, n);
  } else if (n >= 8) {
    copyPieces<uint64_t>(to, from, n);
  } else if (n >= 4) {
    copyPieces<uint32_t>(to, from, n);
  } else if (n >= 2) {
    copyPieces<uint16_t>(to, from, n);
  } else if (n == 1) {
    *to = *from;
  }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

/// Whether the n bytes from a are the n bytes from b.
[[gnu::always_inline]] inline bool sameShort(const char* a, const char* b, size_t n) {
  using namespace short_bytes;
  if (n > 2 * sizeof(uint64_t)) return std::memcmp(a, b, n) == 0;
  if (n >= 8) return samePieces<uint64_t>(a, b, n);
  if (n >= 4) return samePieces<uint32_t>(a, b, n);
  if (n >= 2) return samePieces<uint16_t>(a, b, n);
  return n == 0 || *a == *b;
}

}  // namespace tolvane
