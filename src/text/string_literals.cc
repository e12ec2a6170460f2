/*
 * Passes code runs through copyFoldedWithBlanks and fills literals, quotes included, with
 * kMaskByte, each at its own offset in to.
 */
#include "text/string_literals.h"

#include <cstring>

#include "text/case_folding.h"

namespace tolvane {

void copyMasked(std::string_view line, char* to) {
  walkLiterals(
      line,
      [&](size_t from, size_t end) {
        copyFoldedWithBlanks(line.data() + from, end - from, to + from);
      },
      [&](size_t from, size_t end) { std::memset(to + from, kMaskByte, end - from); });
}

}  // namespace tolvane
