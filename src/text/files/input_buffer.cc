#include "text/files/input_buffer.h"

#include "text/text.h"

namespace tolvane {

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr char kEndOfFileByte = 26;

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
  lfEndsLines_.reset();
}

bool InputBuffer::lfEndsLines() {
  if (lfEndsLines_) return *lfEndsLines_;
  // The search goes as far as a run could read with LF line ends: past 8001 lines, or a line
  // longer than the longest text, the run has stopped whatever follows, so a huge or endless
  // file is not read whole for it.
  constexpr size_t kMostLines = 8001;
  size_t lines = 0, lineLength = 0;
  for (size_t p = 0;; ++p) {
    if (p == bytes_.size() && !grow()) break;
    char c = bytes_[p];
    if (c == '\r') {
      lfEndsLines_ = false;
      return false;
    }
    if (c == kEndOfFileByte) break;
    if (c == '\n') {
      lineLength = 0;
      if (++lines == kMostLines) break;
    } else if (c != '\0' && ++lineLength > static_cast<size_t>(kMaxTextLength)) {
      break;
    }
  }
  lfEndsLines_ = true;
  return true;
}

}  // namespace tolvane
