#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/files/file_system.h"

namespace tolvane {

/// The bytes of the run's input, read through its one open file as the first pass asks for them
/// and kept, so that every later pass reads the same version of the file, however it changes on
/// disk meanwhile.
class InputBuffer {
 public:
  /// A buffer over stream, empty so far.
  explicit InputBuffer(std::unique_ptr<InputStream> stream);

  /// Reads the next block of the file onto the end; false when nothing more comes (the file's
  /// physical end, or reading has stopped). Fails with the system's words.
  bool grow();
  /// Reads on to the file's end.
  void readWhole();
  /// Ends reading from the file: the bytes read so far are the input from now on.
  void stopReading() noexcept { reading_ = false; }
  /// Puts bytes in place of what was read (a form of the file decoded from it); reading stops.
  void replace(std::string bytes);

  /// True when an LF alone ends a line: the input holds no CR before its end (its first byte
  /// 26, or the physical end), so it never came from the interpreter, which ends every line it
  /// saves with CR LF. Decided once, on first asking, reading on as far as a run could read.
  bool lfEndsLines();

  /// Every byte read so far. Growing may move them; once reading has stopped they stay where
  /// they are, so views into them last as long as the buffer.
  std::string_view bytes() const { return bytes_; }
  /// True once the file's end has been read or reading has stopped.
  bool complete() const { return !reading_; }
  const FileIdentity& identity() const { return stream_->identity(); }

 private:
  std::unique_ptr<InputStream> stream_;
  std::string bytes_;
  bool reading_ = true;
  std::optional<bool> lfEndsLines_;
};

}  // namespace tolvane
