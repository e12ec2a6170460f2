#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "files/file_name.h"
#include "text/text.h"

namespace tolvane {

/// Identifies one file however it is named (device and inode on disk).
using FileIdentity = std::string;

/// An input file opened for reading, taken in blocks.
class InputStream {
 public:
  virtual ~InputStream() = default;
  /// Reads up to n bytes into buffer; 0 at the physical end. Fails with the system's words.
  virtual size_t read(char* buffer, size_t n) = 0;
  virtual const FileIdentity& identity() const = 0;
  /// The bytes the file held when it was opened, as room to keep for it (0: not known).
  virtual size_t sizeHint() const { return 0; }
};

/// A new output file; the target named is replaced only by commit().
class OutputStream {
 public:
  virtual ~OutputStream() = default;
  /// Appends all n bytes or fails ("Disk full", "Path/File access error").
  virtual void write(const char* bytes, size_t n) = 0;
  /// Makes the written bytes the content of the target; fails like write(), and with
  /// "File already open" when the target has become the input meanwhile.
  virtual void commit() = 0;
  /// Forgets what was written; the target stays as it was. Never fails.
  virtual void discard() noexcept = 0;
};

/// The files the converter may open: the disk, or memory in tests.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Opens an existing regular file for reading; fails with the system's words.
  virtual std::unique_ptr<InputStream> openInput(const FileName& name) = 0;
  /// Starts a new output for name; fails with the system's words. The target is never the file
  /// input identifies (empty: none): that fails "File already open", here or at commit().
  virtual std::unique_ptr<OutputStream> createOutput(const FileName& name,
                                                     const FileIdentity& input) = 0;
};

}  // namespace tolvane
