#include "text/tails.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "text/byte_block.h"
#include "text/short_bytes.h"

namespace tolvane {

namespace {

constexpr size_t kLongLine = 256;

// Whether a tail begins at i, whose byte is "'", "d" or "r": a remark mark, or the word with
// no letter right before it.
bool tailAt(std::string_view t, size_t i) {
  if (t[i] == '\'') return true;
  std::string_view word = t[i] == 'd' ? "data" : "rem";
  if (t.size() - i < word.size() || (i > 0 && isLetter(t[i - 1]))) return false;
  for (size_t k = 1; k < word.size(); ++k)  // the first byte is known to fit
    if (t[i + k] != word[k]) return false;
  return true;
}

}  // namespace

// One walk looks at sixteen places at once for the words' first bytes, where three searches
// would each stop at every byte that is their word's first.
size_t nextTailWord(std::string_view t, size_t from) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  if (from >= t.size()) return kNoTail;
  // On a long line the library's search, which takes many more bytes a step, costs less.
  if (t.size() - from > kLongLine) {
    for (size_t i = t.find_first_of("dr'", from); i != Text::npos;
         i = t.find_first_of("dr'", i + 1))
      if (tailAt(t, i)) return i;
    return kNoTail;
  }
  auto firstIn = [t](const char* bytes, size_t at) {
    ByteBlock block = blockAt(bytes);
    for (uint32_t places = placesSet((block == 'd') | (block == 'r') | (block == '\''));
         places != 0; places &= places - 1) {
      size_t i = at + static_cast<size_t>(std::countr_zero(places));
      if (tailAt(t, i)) return i;
    }
    return kNoTail;
  };
  size_t at = from;
  for (; t.size() - at >= kBlock; at += kBlock)
    if (size_t i = firstIn(t.data() + at, at); i != kNoTail) return i;
  if (at == t.size()) return kNoTail;
  // The last bytes, fewer than a block, in a copy with NULs behind them.
  char last[kBlock] = {};
  copyShort(last, t.data() + at, t.size() - at);
  return firstIn(last, at);
}

}  // namespace tolvane
