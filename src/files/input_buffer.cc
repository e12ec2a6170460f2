#include "files/input_buffer.h"

#include <algorithm>
#include <cstring>

#include "text/text.h"

namespace tolvane {

namespace {

constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kLargestFirstRoom = 64 * 1024 * 1024;
constexpr char kEndOfFileByte = 26;

}  // namespace

InputBuffer::InputBuffer(std::unique_ptr<InputStream> stream) : stream_(std::move(stream)) {
  // Room for the whole file as it was when opened (and one block more, to see its end), up to
  // a bound: a file that grows, or one too large to be a program, grows the room as it is read.
  makeRoom(std::min(stream_->sizeHint(), kLargestFirstRoom) + kBlockSize);
  // Room for as many lines as a run reads, taken at once: the table is never copied.
  known_.reserve(kMostLines);
}

void InputBuffer::makeRoom(size_t needed) {
  if (needed <= room_) return;
  size_t room = std::max(needed, 2 * room_);
  std::unique_ptr<char[]> bytes(new char[room]);
  if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  room_ = room;
}

bool InputBuffer::grow() {
  if (!reading_) return false;
  makeRoom(size_ + kBlockSize);
  size_t got = stream_->read(bytes_.get() + size_, room_ - size_);
  size_ += got;
  if (got == 0) reading_ = false;
  return got > 0;
}

void InputBuffer::replace(std::string bytes) {
  size_ = 0;
  known_.clear();
  makeRoom(bytes.size());
  if (!bytes.empty()) std::memcpy(bytes_.get(), bytes.data(), bytes.size());
  size_ = bytes.size();
  reading_ = false;
  lfEndsLines_.reset();
}

bool InputBuffer::decideLfEndsLines() {
  // The search goes as far as a run could read with LF line ends: past 8001 lines, or a line
  // longer than the longest text, the run has stopped whatever follows, so a huge or endless
  // file is not read whole for it.
  size_t lines = 0, lineLength = 0;
  for (size_t p = 0;; ++p) {
    if (p == size_ && !grow()) break;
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
