#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_scan.h"
#include "text/debug_check.h"
#include "text/text.h"

namespace tolvane {

// The remark and DATA parts of a line, found in its statements as the passes search them:
// letters folded, and every literal blotted out by bytes that are no letter, blank or colon.
//
// A remark ("rem" or "'") runs to the end of the line. A DATA statement ends at its first
// colon; what follows it is code again. "rem" and "data" right behind a letter stand inside a
// name (premium, mydata); a word that begins with them (remark) is a remark all the same.

/// What nextTailWord and walkTails give when there is none.
inline constexpr size_t kNoTail = Text::npos;

namespace detail {

// Whether a tail begins at i, whose byte is "'", "d" or "r": a remark mark, or the word with no
// letter right before it. Inline: most lines have a byte "d" or "r" or two.
inline bool tailAt(std::string_view t, size_t i) {
  TOLVANE_DEBUG_CHECK(i < t.size() && (t[i] == '\'' || t[i] == 'd' || t[i] == 'r'));
  const size_t left = t.size() - i;
  if (t[i] == '\'') return true;
  if (t[i] == 'd' ? !(left >= 4 && t[i + 1] == 'a' && t[i + 2] == 't' && t[i + 3] == 'a')
                  : !(left >= 3 && t[i + 1] == 'e' && t[i + 2] == 'm'))
    return false;
  return i == 0 || !isLetter(t[i - 1]);
}
size_t nextTailWordInLongLine(std::string_view t, size_t from);

}  // namespace detail

/// The first place at or after from where a remark or a DATA statement begins, or kNoTail.
/// One walk looks at a block at a time for the words' first bytes, where three searches would
/// each stop at every byte that is their word's first; a long line is left to the library's
/// searches. Inline: Pass 3 asks it for every line.
[[gnu::always_inline]] inline size_t nextTailWord(ScanText t, size_t from) {
  constexpr size_t kLongLine = 256;
  const std::string_view text = t.view;
  if (from >= text.size()) return kNoTail;
  if (text.size() - from > kLongLine) return detail::nextTailWordInLongLine(text, from);
  return findAnyOf<'d', 'r', '\''>(t, from, [text](size_t i) { return detail::tailAt(text, i); });
}

/// Whether a remark, not a DATA statement, begins at p, a place nextTailWord gave.
inline bool isRemarkAt(std::string_view folded, size_t p) { return folded[p] != 'd'; }

/// Whether folded holds only blanks and colons from from to to.
inline bool onlySeparators(std::string_view folded, size_t from, size_t to) {
  for (size_t p = from; p < to; ++p)
    if (folded[p] != ' ' && folded[p] != ':') return false;
  return true;
}

/// Walks the tails of a line. Every DATA statement that code follows is handed to inner(start,
/// colon), front to back; the result is where the tail that runs to the line's end begins (a
/// remark, or DATA statements and remarks with nothing but blanks and colons between them and
/// behind them), or kNoTail when the line ends in code.
template <class Inner>
size_t walkTails(ScanText searched, Inner&& inner) {
  const std::string_view folded = searched.view;
  const size_t n = folded.size();
  size_t last = kNoTail;  // where the latest run of tails with only separators between began
  size_t p = 0;
  const size_t first = nextTailWord(searched, 0);
  if (first == kNoTail) return kNoTail;  // most lines
  for (size_t i = first;; i = nextTailWord(searched, p)) {
    if (i == kNoTail) {
      if (!onlySeparators(folded, p, n)) last = kNoTail;
      break;
    }
    if (last == kNoTail || !onlySeparators(folded, p, i)) last = i;
    if (isRemarkAt(folded, i)) break;
    size_t colon = folded.find(':', i + 4);
    if (colon == kNoTail) break;
    p = colon + 1;
  }
  // Most lines with a tail have that one alone.
  for (size_t i = first; i < last; i = nextTailWord(searched, p)) {
    size_t colon = folded.find(':', i + 4);
    inner(i, colon);
    p = colon + 1;
  }
  return last;
}

}  // namespace tolvane
