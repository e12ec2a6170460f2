#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "analysis/line_scratch.h"
#include "text/byte_block.h"
#include "text/text.h"

namespace tolvane {

/// What a search of these rewrites gives when the pattern is not there.
inline constexpr size_t npos = Text::npos;

// Every search of these rewrites starts at or behind the last change, and no search can match
// inside a text just inserted. So positions are kept in the coordinates of the text as it came
// in, the changed text is assembled once from front to back, and a search never looks at a
// byte twice: linear however many IFs and commas a line holds.

/// Whether a pattern that ends in a blank is also found as a word (see ForwardSearch).
enum SearchForm { kWithBlank, kAlsoAsWord };

/// The first occurrence of a pattern at or after a position, remembered between calls. A
/// pattern that ends in a blank is also found at the very end of the text, as if a blank stood
/// behind it there; kAlsoAsWord finds its word too where no letter stands right before or
/// behind it. kReadableBehind bytes behind the text's end may be read.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view pattern, SearchForm form = kWithBlank)
      : text_(text),
        word_(pattern.ends_with(' ') ? pattern.substr(0, pattern.size() - 1) : pattern),
        blankBehind_(pattern.ends_with(' ')),
        asWord_(form == kAlsoAsWord) {}
  /// 0-based position of the first match at or after from, or npos.
  size_t from(size_t from) {
    if (!(searched_ && from >= start_ && (found_ == Text::npos || found_ >= from))) {
      found_ = find(from);
      start_ = from;
      searched_ = true;
    }
    return found_;
  }

 private:
  static constexpr size_t kBlock = sizeof(ByteBlock), kNear = 4 * kBlock;

  // The stretch near from, where most matches are, is looked at sixteen places at once for the
  // word's first byte, the room behind the text's end read too; the rest is left to the
  // library's search, which takes more bytes a step.
  size_t find(size_t from) const {
    const size_t n = text_.size();
    const auto first = static_cast<unsigned char>(word_[0]);
    for (size_t at = from; at < n && at < from + kNear; at += kBlock) {
      uint32_t places = placesSet(blockAt(text_.data() + at) == first);
      if (n - at < kBlock) places &= (uint32_t{1} << (n - at)) - 1;
      for (; places != 0; places &= places - 1)
        if (size_t p = at + static_cast<size_t>(std::countr_zero(places)); matchesAt(p)) return p;
    }
    if (from + kNear >= n) return npos;
    size_t p = text_.find(word_, from + kNear);
    while (p != npos && !matchesAt(p)) p = text_.find(word_, p + 1);
    return p;
  }
  // Whether the pattern stands at p, whose first byte is known to fit.
  bool matchesAt(size_t p) const {
    const size_t end = p + word_.size();
    if (end > text_.size()) return false;
    for (size_t k = 1; k < word_.size(); ++k)
      if (text_[p + k] != word_[k]) return false;
    if (!blankBehind_ || end == text_.size() || text_[end] == ' ') return true;
    return asWord_ && !isLetter(text_[end]) && (p == 0 || !isLetter(text_[p - 1]));
  }

  std::string_view text_;
  std::string_view word_;
  bool blankBehind_;
  bool asWord_;
  bool searched_ = false;
  size_t start_ = 0;
  size_t found_ = Text::npos;
};

/// A text of at most 16 bytes that stands at the front of 16 readable bytes: a rebuild copies it
/// as one block of 16.
struct BlockText {
  const char* bytes;
  size_t size;
};

/// Both copies, rebuilt front to back from the texts they were, into the scratch's kept room:
/// a line's rebuild allocates nothing once it has grown. The room made trades places with the
/// line's own, which is kept for the next rebuild. Only one rebuild is under way at a time. The
/// length is checked once, on the texts made.
///
/// The texts are reached through pointers the rebuild holds, and growing is a function apart:
/// the bytes written could be any char, so anything else the copying reads would be read again
/// after every write.
class Rebuild {
 public:
  Rebuild(LineScratch& scratch, std::string_view code, std::string_view scan)
      : code_(code.data()),
        scan_(scan.data()),
        size_(scan.size()),
        newCode_(scratch.rebuiltCode),
        newScan_(scratch.rebuiltScan),
        newCodeBytes_(newCode_.data()),
        newScanBytes_(newScan_.data()),
        room_(std::min(newCode_.size(), newScan_.size())) {
    makeRoom(code.size() + 64);
  }
  /// Puts text and more behind it in place of count old bytes from position at.
  void replace(size_t at, size_t count, std::string_view text, std::string_view more = {}) {
    size_t kept = at - copied_;
    makeRoom(made_ + kept + text.size() + more.size());
    copyOld(kept);
    put(text);
    put(more);
    copied_ = at + count;
  }
  /// The same for a text that can be copied as one block, and a stretch of old bytes before it
  /// that can too when the old texts have 16 bytes from there: what a reference in a list costs.
  void replace(size_t at, size_t count, BlockText text) {
    size_t kept = at - copied_;
    makeRoom(made_ + kept + kBlock);  // a block may write past what it makes
    // Each block is read before anything is written: a write could be to the bytes a later read
    // comes from, for all the compiler knows.
    if (kept <= kBlock && copied_ + kBlock <= size_) {
      char code[kBlock], scan[kBlock];
      std::memcpy(code, code_ + copied_, kBlock);
      std::memcpy(scan, scan_ + copied_, kBlock);
      std::memcpy(newCodeBytes_ + made_, code, kBlock);
      std::memcpy(newScanBytes_ + made_, scan, kBlock);
      made_ += kept;
    } else {
      copyOld(kept);
    }
    char block[kBlock];
    std::memcpy(block, text.bytes, kBlock);
    std::memcpy(newCodeBytes_ + made_, block, kBlock);
    std::memcpy(newScanBytes_ + made_, block, kBlock);
    made_ += text.size;
    copied_ = at + count;
  }
  /// Hands the new texts over to line.
  void finish(PreparedLine& line) {
    finishCopy();
    requireTextLength(static_cast<long long>(made_));
    line.codeRoom.swap(newCode_);
    line.scanRoom.swap(newScan_);
    line.length = made_;
  }

 private:
  static constexpr size_t kBlock = 16;

  // The new texts are written through their bytes; their sizes are room until finish(). Room
  // grows by an eighth.
  [[gnu::always_inline]] void makeRoom(size_t size) {
    if (size <= room_) return;
    room_ = grow(newCode_, newScan_, size);
    newCodeBytes_ = newCode_.data();
    newScanBytes_ = newScan_.data();
  }
  [[gnu::noinline]] static size_t grow(Text& code, Text& scan, size_t size) {
    size = std::max(size, code.size() + code.size() / 8);
    code.resize(size);
    scan.resize(size);
    return size;
  }
  // Most pieces are a few bytes (a label, the ", " between two of a list): up to 16 bytes they
  // are copied as two blocks of a fixed size that may overlap, in place of a call to memcpy or
  // a loop over the bytes.
  static void copy(char* to, const char* from, size_t n) {
    if (n > 16) {
      std::memcpy(to, from, n);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
      std::memcpy(to, from, 2);
      std::memcpy(to + n - 2, from + n - 2, 2);
    } else if (n == 1) {
      to[0] = from[0];
    }
  }
  void copyOld(size_t n) {
    copy(newCodeBytes_ + made_, code_ + copied_, n);
    copy(newScanBytes_ + made_, scan_ + copied_, n);
    made_ += n;
    copied_ += n;
  }
  void put(std::string_view text) {
    copy(newCodeBytes_ + made_, text.data(), text.size());
    copy(newScanBytes_ + made_, text.data(), text.size());
    made_ += text.size();
  }
  void finishCopy() {
    size_t rest = size_ - copied_;
    makeRoom(made_ + rest + kReadableBehind);
    copyOld(rest);
  }

  const char* code_;
  const char* scan_;
  size_t size_;
  Text& newCode_;
  Text& newScan_;
  char* newCodeBytes_;
  char* newScanBytes_;
  size_t room_;
  size_t copied_ = 0;
  size_t made_ = 0;
};

}  // namespace tolvane
