#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace tolvane {

/// The bytes of the run's input, read through its one open file as the first pass asks for them
/// and kept, so that every later pass reads the same version of the file, however it changes on
/// disk meanwhile.
///
/// A text's NULs are dropped by every reader, so each run of them is kept as one NUL, which
/// reads the same: what is held is bounded by the bytes a pass can use, not by the file's size.
/// A stored program's NULs are its data, and are all kept.
class InputBuffer {
 public:
  /// A buffer over stream, empty so far.
  explicit InputBuffer(std::unique_ptr<InputStream> stream);

  /// Reads the next block of the file onto the end; false when nothing more comes (the file's
  /// physical end, or reading has stopped). Fails with the system's words.
  bool grow();
  /// Ends reading from the file: the bytes read so far are the input from now on.
  void stopReading() noexcept { reading_ = false; }
  /// Puts bytes in place of what was read (a form of the file decoded from it); reading stops.
  /// Every byte of that form is data, 26 included: it ends at its physical end.
  void replace(std::string bytes);

  /// The byte that ends the input wherever it stands: 26 in a file as read, none (-1, which no
  /// byte is) in a decoded form.
  int endOfFileByte() const { return endOfFileByte_; }

  /// True when an LF alone ends a line: the input holds no CR before its end (its first byte
  /// 26, or the physical end), so it never came from the interpreter, which ends every line it
  /// saves with CR LF. Decided once, on first asking, reading on as far as a run could read.
  bool lfEndsLines() { return lfEndsLines_ ? *lfEndsLines_ : decideLfEndsLines(); }

  /// Every byte read so far. Growing may move them; once reading has stopped they stay where
  /// they are, so views into them last as long as the buffer.
  std::string_view bytes() const { return {bytes_.get(), size_}; }
  /// True once the file's end has been read or reading has stopped.
  bool complete() const { return !reading_; }
  const FileIdentity& identity() const { return stream_->identity(); }

  /// A run stops after this many lines, whatever follows.
  static constexpr size_t kMostLines = 8001;

  /// A line as the first reader found it, so that a later reader need not look for its end.
  struct KnownLine {
    /// Where it starts, how long it is as a view (when plain), where the next line starts.
    uint32_t start, length, next;
    /// Read as a view: no byte of it is dropped or kept by the reading's own rules.
    bool plain;
  };
  /// The lines found so far, in file order.
  const std::vector<KnownLine>& knownLines() const { return known_; }
  /// Notes the next line found; ignored past the positions a KnownLine can hold.
  void noteLine(size_t start, size_t length, size_t next, bool plain) {
    if (next <= UINT32_MAX)
      known_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(length),
                        static_cast<uint32_t>(next), plain});
  }

 private:
  void makeRoom(size_t needed);
  bool decideLfEndsLines();
  void keepSqueezed(size_t at, size_t count);

  static constexpr std::align_val_t kReadAlignment{64};
  struct FreeRoom {
    void operator()(char* room) const { ::operator delete[](room, kReadAlignment); }
  };
  using Room = std::unique_ptr<char[], FreeRoom>;

  std::unique_ptr<InputStream> stream_;
  // Room that is written before it is read, so it is taken without being filled first.
  Room bytes_;
  size_t size_ = 0;
  size_t room_ = 0;
  bool reading_ = true;
  // Known once the first byte is read: a stored program's bytes are kept as they are.
  std::optional<bool> squeezing_;
  int endOfFileByte_ = 26;
  std::optional<bool> lfEndsLines_;
  std::vector<KnownLine> known_;
};

}  // namespace tolvane
