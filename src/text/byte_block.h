#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

/// True when some place of a comparison's result is set.
template <class Places>
bool anySet(Places places) {
  static_assert(sizeof places == 16);
  uint64_t halves[2];
  std::memcpy(halves, &places, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

/// The first place that is set in a comparison's result, which has one; the places stand in
/// memory order, the first in the lowest byte of the first half.
template <class Places>
size_t firstSet(Places places) {
  static_assert(sizeof places == 16 && std::endian::native == std::endian::little);
  uint64_t halves[2];
  std::memcpy(halves, &places, sizeof halves);
  if (halves[0] != 0) return static_cast<size_t>(std::countr_zero(halves[0])) / 8;
  return 8 + static_cast<size_t>(std::countr_zero(halves[1])) / 8;
}

}  // namespace tolvane
