#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tolvane {

/// Sixteen bytes taken as one vector, for the loops that look at many bytes at once. Compared
/// with a byte, a block gives all ones in the places that hold it and none elsewhere.
using ByteBlock = unsigned char __attribute__((vector_size(16)));

/// The sixteen bytes from p on.
inline ByteBlock blockAt(const char* p) {
  ByteBlock block;
  std::memcpy(&block, p, sizeof block);
  return block;
}

/// The places that are set in a comparison's result as the bits of a number, place 0 in bit 0.
template <class Places>
uint32_t placesSet(Places places) {
  static_assert(sizeof places == 16 && std::endian::native == std::endian::little);
#ifdef __SSE2__
  __m128i vector;
  std::memcpy(&vector, &places, sizeof vector);
  return static_cast<uint32_t>(_mm_movemask_epi8(vector));  // one instruction
#else
  uint64_t halves[2];
  std::memcpy(halves, &places, sizeof halves);
  // Each place's top bit goes to bit 56 + its number in one multiplication.
  constexpr uint64_t kTops = 0x8080808080808080u, kGather = 0x0002040810204081u;
  auto eight = [](uint64_t half) {
    return static_cast<uint32_t>(((half & kTops) * kGather) >> 56);
  };
  return eight(halves[0]) | eight(halves[1]) << 8;
#endif
}

/// True when some place of a comparison's result is set.
template <class Places>
bool anySet(Places places) {
  return placesSet(places) != 0;
}

/// The first place that is set in a comparison's result, which has one; the places stand in
/// memory order.
template <class Places>
size_t firstSet(Places places) {
  return static_cast<size_t>(std::countr_zero(placesSet(places)));
}

}  // namespace tolvane
