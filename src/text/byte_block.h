#pragma once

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

}  // namespace tolvane
