#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "rewrite/prepared_line.h"
#include "text/byte_block.h"
#include "text/debug_check.h"
#include "text/short_bytes.h"
#include "text/text.h"

namespace tolvane {

/// A text of at most a block's bytes that stands at the front of a block's readable bytes: a
/// rebuild copies it as one block.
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
  Rebuild(RewriteScratch& scratch, std::string_view code, std::string_view scan)
      : code_(code.data()),
        scan_(scan.data()),
        size_(scan.size()),
        newCode_(scratch.rebuiltCode),
        newScan_(scratch.rebuiltScan),
        newCodeBytes_(newCode_.data()),
        newScanBytes_(newScan_.data()),
        room_(std::min(newCode_.size(), newScan_.size())) {
    TOLVANE_DEBUG_CHECK(code.size() == scan.size());
    makeRoom(code.size() + 64);
  }
  /// Puts text and more behind it in place of count old bytes from position at.
  void replace(size_t at, size_t count, std::string_view text, std::string_view more = {}) {
    TOLVANE_DEBUG_CHECK(at >= copied_ && at + count <= size_);
    size_t kept = at - copied_;
    makeRoom(made_ + kept + text.size() + more.size());
    copyOld(kept);
    put(text);
    put(more);
    copied_ = at + count;
  }
  /// The same for a text that can be copied as one block, and a stretch of old bytes before it
  /// that can too when the old texts have a block's bytes from there: what a reference in a list
  /// costs.
  void replace(size_t at, size_t count, BlockText text) {
    TOLVANE_DEBUG_CHECK(at >= copied_ && at + count <= size_ && text.size <= kBlockSize);
    size_t kept = at - copied_;
    makeRoom(made_ + kept + kBlockSize);  // a block may write past what it makes
    // Each block is read before anything is written: a write could be to the bytes a later read
    // comes from, for all the compiler knows.
    if (kept <= kBlockSize && copied_ + kBlockSize <= size_) {
      char code[kBlockSize], scan[kBlockSize];
      std::memcpy(code, code_ + copied_, kBlockSize);
      std::memcpy(scan, scan_ + copied_, kBlockSize);
      std::memcpy(newCodeBytes_ + made_, code, kBlockSize);
      std::memcpy(newScanBytes_ + made_, scan, kBlockSize);
      made_ += kept;
    } else {
      copyOld(kept);
    }
    char block[kBlockSize];
    std::memcpy(block, text.bytes, kBlockSize);
    std::memcpy(newCodeBytes_ + made_, block, kBlockSize);
    std::memcpy(newScanBytes_ + made_, block, kBlockSize);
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
  // Most pieces are a few bytes (a label, the ", " between two of a list): short copies.
  void copyOld(size_t n) {
    copyShort(newCodeBytes_ + made_, code_ + copied_, n);
    copyShort(newScanBytes_ + made_, scan_ + copied_, n);
    made_ += n;
    copied_ += n;
  }
  void put(std::string_view text) {
    copyShort(newCodeBytes_ + made_, text.data(), text.size());
    copyShort(newScanBytes_ + made_, text.data(), text.size());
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
