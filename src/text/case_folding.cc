#include "text/case_folding.h"

#include <cstdint>
#include <cstring>

#include "text/byte_block.h"

namespace tolvane {

void copyFoldedWithBlanks(const char* from, size_t n, char* to) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  auto copyByte = [from, to](size_t i) { to[i] = from[i] == '\t' ? ' ' : foldedByte(from[i]); };
  size_t i = 0;
  // Sixteen bytes at once, as one vector, when they are all printable ASCII (32 to 127): then
  // the capitals are the bytes from 'A' to 'Z', which take bit 0x20, and there is no TAB.
  for (; i + sizeof(ByteBlock) <= n; i += sizeof(ByteBlock)) {
    ByteBlock block = blockAt(from + i);
    if (anySet((block < 32) | (block >= 128))) break;  // the words below take it from here
    block |= ByteBlock((block >= 'A') & (block <= 'Z')) & 0x20;
    std::memcpy(to + i, &block, sizeof block);
  }
  // Then eight bytes at once, on the same terms.
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, from + i, 8);
    if (((word | (word - 32 * kOnes)) & kHighs) != 0) {  // a byte from 128 on or below 32
      for (size_t j = i; j < i + 8; ++j) copyByte(j);
      continue;
    }
    uint64_t fromA = word + (128 - 'A') * kOnes;      // high bit set where the byte is 'A' or more
    uint64_t pastZ = word + (128 - 'Z' - 1) * kOnes;  // and where it is past 'Z'
    word |= (fromA & ~pastZ & kHighs) >> 2;
    std::memcpy(to + i, &word, 8);
  }
  for (; i < n; ++i) copyByte(i);
}

}  // namespace tolvane
