#pragma once

#include <cstddef>
#include <string_view>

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

/// The first place at or after from where a remark or a DATA statement begins, or kNoTail.
size_t nextTailWord(std::string_view folded, size_t from);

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
size_t walkTails(std::string_view folded, Inner&& inner) {
  const size_t n = folded.size();
  size_t last = kNoTail;  // where the latest run of tails with only separators between began
  size_t p = 0;
  size_t i = nextTailWord(folded, 0);
  if (i == kNoTail) return kNoTail;  // most lines
  for (;; i = nextTailWord(folded, p)) {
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
  for (p = 0; (i = nextTailWord(folded, p)) < last;) {
    size_t colon = folded.find(':', i + 4);
    inner(i, colon);
    p = colon + 1;
  }
  return last;
}

}  // namespace tolvane
