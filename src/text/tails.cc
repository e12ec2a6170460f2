#include "text/tails.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "text/byte_block.h"
#include "text/short_bytes.h"

namespace tolvane {

namespace detail {

// Each word is searched by the library, which takes many bytes a step; a word inside a name is
// searched again behind it.
size_t nextTailWordInLongLine(std::string_view t, size_t from) {
  size_t mark = t.find('\'', from), rem = t.find("rem", from), data = t.find("data", from);
  while (rem < mark && !tailAt(t, rem)) rem = t.find("rem", rem + 1);
  while (data < std::min(mark, rem) && !tailAt(t, data)) data = t.find("data", data + 1);
  return std::min({mark, rem, data});
}

}  // namespace detail

}  // namespace tolvane
