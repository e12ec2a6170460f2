#pragma once

#include <cstddef>
#include <string_view>

#include "text/byte_scan.h"

namespace tolvane {

// Every search of the IF and NEXT rewrites starts at or behind the last change, and no search
// can match inside a text just inserted. So positions are kept in the coordinates of the text
// as it came in, the changed text is assembled once from front to back, and a search never
// looks at a byte twice: linear however many IFs and commas a line holds.

/// Whether a pattern that ends in a blank is also found as a word (see ForwardSearch).
enum SearchForm { kWithBlank, kAlsoAsWord };

/// The first occurrence of a pattern at or after a position, remembered between calls. A
/// pattern that ends in a blank is also found at the very end of the text, as if a blank stood
/// behind it there; kAlsoAsWord finds its word too where no letter stands right before or
/// behind it.
class ForwardSearch {
 public:
  ForwardSearch(ScanText text, std::string_view pattern, SearchForm form = kWithBlank)
      : scan_(text),
        text_(text.view),
        word_(pattern.ends_with(' ') ? pattern.substr(0, pattern.size() - 1) : pattern),
        blankBehind_(pattern.ends_with(' ')),
        asWord_(form == kAlsoAsWord) {
    TOLVANE_DEBUG_CHECK(!word_.empty());
  }
  /// 0-based position of the first match at or after from, or kNotFound.
  [[gnu::always_inline]] size_t from(size_t from) {
    if (!(searched_ && from >= start_ && (found_ == kNotFound || found_ >= from))) {
      found_ = find(from);
      start_ = from;
      searched_ = true;
    }
    return found_;
  }

 private:
  [[gnu::always_inline]] size_t find(size_t from) const {
    if (from >= text_.size()) return kNotFound;
    return findByteWhere(scan_, from, word_[0],
                         [this](size_t p) { return wordAt(text_, p, word_, 1) && fitsBehind(p); });
  }
  // Whether what stands around the word found at p is what the pattern asks for.
  bool fitsBehind(size_t p) const {
    const size_t end = p + word_.size();
    if (!blankBehind_ || end == text_.size() || text_[end] == ' ') return true;
    return asWord_ && !isLetter(text_[end]) && (p == 0 || !isLetter(text_[p - 1]));
  }

  ScanText scan_;
  std::string_view text_;
  std::string_view word_;
  bool blankBehind_;
  bool asWord_;
  bool searched_ = false;
  size_t start_ = 0;
  size_t found_ = kNotFound;
};

}  // namespace tolvane
