#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "text/byte_block.h"
#include "text/short_bytes.h"

namespace tolvane {

/// The byte that stands for every byte of a string literal in a masked copy.
inline constexpr unsigned char kMaskByte = 255;

/// The position of the first byte a or b at or after from in t, or t's length when none is
/// there: sixteen bytes at a time, the last ones in t's last block (those before from left out),
/// and a short t in a copy.
inline size_t findEitherByte(std::string_view t, size_t from, char a, char b) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  const char* bytes = t.data();
  const size_t n = t.size();
  const auto ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
  for (; from + kBlock <= n; from += kBlock) {
    ByteBlock block = blockAt(bytes + from);
    if (auto found = (block == ua) | (block == ub); anySet(found)) return from + firstSet(found);
  }
  if (from >= n) return n;
  if (n >= kBlock) {
    static constexpr ByteBlock kPlace = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const size_t start = n - kBlock;
    ByteBlock block = blockAt(bytes + start);
    auto found =
        ((block == ua) | (block == ub)) & (kPlace >= static_cast<unsigned char>(from - start));
    return anySet(found) ? start + firstSet(found) : n;
  }
  // A short text, in a copy with NULs behind it.
  char copy[kBlock] = {};
  copyShort(copy, bytes, n);
  ByteBlock block = blockAt(copy);
  static constexpr ByteBlock kPlace = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  auto found = ((block == ua) | (block == ub)) & (kPlace >= static_cast<unsigned char>(from)) &
               (kPlace < static_cast<unsigned char>(n));
  return anySet(found) ? firstSet(found) : n;
}

/// The position of the first quote at or after from in t, or t's length when none is there:
/// sixteen bytes at a time, the last ones in t's last block (those before from left out), and
/// byte by byte when t is shorter than a block.
inline size_t findQuote(std::string_view t, size_t from) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  const char* bytes = t.data();
  const size_t n = t.size();
  for (; from + kBlock <= n; from += kBlock)
    if (auto quotes = blockAt(bytes + from) == '"'; anySet(quotes)) return from + firstSet(quotes);
  if (from >= n) return n;
  if (n >= kBlock) {
    static constexpr ByteBlock kPlace = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const size_t start = n - kBlock;
    auto quotes =
        (blockAt(bytes + start) == '"') & (kPlace >= static_cast<unsigned char>(from - start));
    return anySet(quotes) ? start + firstSet(quotes) : n;
  }
  for (; from < n; ++from)
    if (bytes[from] == '"') return from;
  return n;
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
