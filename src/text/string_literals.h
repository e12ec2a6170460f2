#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "text/byte_scan.h"

namespace tolvane {

/// The byte that stands for every byte of a string literal in a masked copy.
inline constexpr unsigned char kMaskByte = 255;

/// The position of the first byte a or b at or after from in t, or t's length when none is
/// there.
inline size_t findEitherByte(std::string_view t, size_t from, char a, char b) {
  return std::min(findEitherOf(t, from, a, b), t.size());
}

/// The position of the first quote at or after from in t, or t's length when none is there.
inline size_t findQuote(std::string_view t, size_t from) {
  return std::min(findByte(t, from, '"'), t.size());
}

/// Walks t as code runs and string literals, front to back: code(from, to) for each run
/// between literals, literal(from, to) for each literal with its quotes. A literal that is not
/// closed runs to the end of t. Positions are 0-based, to is one past the last byte. A code
/// callback that returns a bool ends the walk by returning false.
template <class Code, class Literal>
void walkLiterals(std::string_view t, Code&& code, Literal&& literal) {
  const size_t n = t.size();
  for (size_t from = 0; from < n;) {
    size_t open = std::min(t.find('"', from), n);
    if (open > from) {
      if constexpr (std::is_same_v<decltype(code(from, open)), bool>) {
        if (!code(from, open)) return;
      } else {
        code(from, open);
      }
    }
    if (open == n) return;
    size_t end = std::min(findQuote(t, open + 1), n - 1) + 1;
    literal(open, end);
    from = end;
  }
}

}  // namespace tolvane
