#include "text/files/input_buffer.h"

namespace tolvane {

namespace {

constexpr size_t kBlockSize = 64 * 1024;

}  // namespace

InputBuffer::InputBuffer(std::unique_ptr<InputStream> stream) : stream_(std::move(stream)) {}

bool InputBuffer::grow() {
  if (!reading_) return false;
  size_t old = bytes_.size();
  // The string's own growth doubles its room, so a file is copied about twice in all.
  bytes_.resize(old + kBlockSize);
  size_t got;
  try {
    got = stream_->read(bytes_.data() + old, kBlockSize);
  } catch (...) {
    bytes_.resize(old);
    throw;
  }
  bytes_.resize(old + got);
  if (got == 0) reading_ = false;
  return got > 0;
}

void InputBuffer::readWhole() {
  while (grow()) {
  }
}

void InputBuffer::replace(std::string bytes) {
  bytes_ = std::move(bytes);
  reading_ = false;
}

}  // namespace tolvane
