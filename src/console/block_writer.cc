/*
 * Bytes gather in one fixed block, handed on when more meet it full or its oldest byte is due. Age
 * is checked only inside calls, so between adds flushIfOld() or flush() must be called.
 */
#include "console/block_writer.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

BlockWriter::BlockWriter(std::function<void(std::string_view)> write, Clock::time_point (*now)())
    : write_(std::move(write)), now_(now) {}

void BlockWriter::add(std::string_view bytes) {
  if (bytes.empty()) return;
  if (length_ == 0) oldest_ = now_();
  while (!bytes.empty()) {
    size_t length = length_;
    if (length == kBlockSize) {
      flush();
      oldest_ = now_();
      length = 0;
    }
    size_t put = std::min(bytes.size(), kBlockSize - length);
    std::memcpy(block_ + length, bytes.data(), put);
    length_ = length + put;  // only now may a signal's handler see the bytes
    bytes.remove_prefix(put);
  }
  flushIfOld();
}

void BlockWriter::flushIfOld() {
  if (length_ > 0 && now_() - oldest_ >= kBlockTime) flush();
}

void BlockWriter::flush() {
  size_t length = length_;
  if (length == 0) return;
  // The flag goes up before the write and down after the length is zeroed, so waiting() never
  // offers bytes already handed on.
  writing_ = true;
  write_(std::string_view(block_, length));
  length_ = 0;
  writing_ = false;
}

std::string_view BlockWriter::waiting() const noexcept {
  if (writing_) return {};
  return std::string_view(block_, length_);
}

}  // namespace tolvane
