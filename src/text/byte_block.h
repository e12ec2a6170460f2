#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "text/debug_check.h"

// TOLVANE_PORTABLE_SCAN builds the path taken where there is no SSE2, so that it is tested too.
#if defined(__SSE2__) && !defined(TOLVANE_PORTABLE_SCAN)
#define TOLVANE_SCAN_WITH_SSE2 1
#include <emmintrin.h>
#endif

namespace tolvane {

/// How many bytes the block searches look at at once.
inline constexpr size_t kBlockSize = 16;

/// kBlockSize bytes taken as one vector. Compared with a byte, a block gives a block with all
/// ones in the bytes that hold it and zeros elsewhere.
using ByteBlock = unsigned char __attribute__((vector_size(kBlockSize)));

/// One bit per byte of a block, the first byte in bit 0.
using BlockBits = uint32_t;
static_assert(kBlockSize <= std::numeric_limits<BlockBits>::digits);

/// The kBlockSize bytes from p on.
inline ByteBlock blockAt(const char* p) {
  ByteBlock block;
  std::memcpy(&block, p, sizeof block);
  return block;
}

/// The bits of a comparison's result whose bytes are all ones (each is all ones or zero).
template <class Comparison>
BlockBits bitsOf(Comparison comparison) {
  static_assert(sizeof comparison == kBlockSize && kBlockSize == 16);
  static_assert(std::endian::native == std::endian::little);
#ifdef TOLVANE_SCAN_WITH_SSE2
  __m128i vector;
  std::memcpy(&vector, &comparison, sizeof vector);
  return static_cast<BlockBits>(_mm_movemask_epi8(vector));  // one instruction
#else
  uint64_t halves[2];
  std::memcpy(halves, &comparison, sizeof halves);
  // Each byte's top bit goes to bit 56 + its index in one multiplication.
  constexpr uint64_t kTops = 0x8080808080808080u, kGather = 0x0002040810204081u;
  auto eight = [](uint64_t half) {
    return static_cast<BlockBits>(((half & kTops) * kGather) >> 56);
  };
  return eight(halves[0]) | eight(halves[1]) << 8;
#endif
}

/// The bits of a block's first n bytes (n at most kBlockSize).
constexpr BlockBits firstBytes(size_t n) {
  TOLVANE_DEBUG_CHECK(n <= kBlockSize);
  return (BlockBits{1} << n) - 1;
}
static_assert(kBlockSize < std::numeric_limits<BlockBits>::digits);

}  // namespace tolvane
