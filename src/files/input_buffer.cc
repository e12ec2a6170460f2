#include "files/input_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/stored_program.h"
#include "text/byte_scan.h"
#include "text/text.h"

namespace tolvane {

namespace {

// The least room a read is given (not the scanning layer's block).
constexpr size_t kReadRoom = 64 * 1024;
constexpr size_t kLargestFirstRoom = 64 * 1024 * 1024;
// The most one read takes: a file of NULs, squeezed as it comes, then touches no more room.
constexpr size_t kLargestRead = 1024 * 1024;

// The first byte from p on that is not a NUL, or end; a block at a time through a long run.
const char* pastNuls(const char* p, const char* end) {
  const std::string_view run(p, static_cast<size_t>(end - p));
  return p + std::min(findOtherThan(run, 0, '\0'), run.size());
}

}  // namespace

InputBuffer::InputBuffer(std::unique_ptr<InputStream> stream) : stream_(std::move(stream)) {
  // Room for the whole file as it was when opened (and one read's room more at an aligned place, to
  // see its end), up to a bound: a file that grows, or one too large to be a program, grows the
  // room as it is read.
  makeRoom(std::min(stream_->sizeHint(), kLargestFirstRoom) + kReadRoom +
           static_cast<size_t>(kReadAlignment));
  // Room for as many lines as a run reads, taken at once: the table is never copied.
  known_.reserve(kMostLines);
}

void InputBuffer::makeRoom(size_t needed) {
  if (needed <= room_) return;
  size_t room = std::max(needed, 2 * room_);
  Room bytes(static_cast<char*>(::operator new[](room, kReadAlignment)));
  if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  room_ = room;
}

bool InputBuffer::grow() {
  if (!reading_) return false;
  // The kernel fills a place of aligned start faster: each read goes to the next one, and its
  // bytes are moved down behind the last kept (a read of a file held whole, the usual one,
  // starts at 0 and moves nothing).
  constexpr size_t kAlign = static_cast<size_t>(kReadAlignment);
  const size_t at = (size_ + kAlign - 1) / kAlign * kAlign;
  makeRoom(at + kReadRoom);
  // A read of NULs behind a NUL adds nothing: then the next one is read.
  for (;;) {
    size_t got = stream_->read(bytes_.get() + at, std::min(room_ - at, kLargestRead));
    if (got == 0) {
      reading_ = false;
      return false;
    }
    if (!squeezing_) squeezing_ = !isStoredProgram({bytes_.get() + at, got});
    const size_t from = size_;
    if (*squeezing_) {
      keepSqueezed(at, got);
    } else {
      if (at != size_) std::memmove(bytes_.get() + size_, bytes_.get() + at, got);
      size_ += got;
    }
    if (size_ > from) return true;
  }
}

// Puts the count bytes read at place at behind the bytes kept, each run of NULs as one NUL (or
// as none behind a NUL kept already).
void InputBuffer::keepSqueezed(size_t at, size_t count) {
  char* const data = bytes_.get();
  const char* in = data + at;
  const char* const end = in + count;
  char* out = data + size_;
  bool nulKept = size_ > 0 && out[-1] == '\0';
  while (in < end) {
    const char* nul = static_cast<const char*>(std::memchr(in, 0, static_cast<size_t>(end - in)));
    if (nul == nullptr) nul = end;  // most files hold no NUL at all
    if (nul > in) {
      if (out != in) std::memmove(out, in, static_cast<size_t>(nul - in));
      out += nul - in;
      nulKept = false;
    }
    if (nul == end) break;
    if (!nulKept) *out++ = '\0';
    nulKept = true;
    in = pastNuls(nul, end);
  }
  size_ = static_cast<size_t>(out - data);
}

void InputBuffer::replace(std::string bytes) {
  size_ = 0;
  known_.clear();
  makeRoom(bytes.size());
  if (!bytes.empty()) std::memcpy(bytes_.get(), bytes.data(), bytes.size());
  size_ = bytes.size();
  reading_ = false;
  endOfFileByte_ = -1;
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
    if (static_cast<unsigned char>(c) == endOfFileByte_) break;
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
