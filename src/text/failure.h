#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace tolvane {

/// The failures the system knows, each shown to the user in its words from kFailureWords.
enum FailureKind : unsigned char {
  kIllegalFunctionCall,
  kStringTooLong,
  kOverflow,
  kOutOfMemory,
  kBadFileNameOrNumber,
  kBadFileName,
  kBadFileMode,
  kFileNotFound,
  kPathNotFound,
  kFileAlreadyOpen,
  kDeviceUnavailable,
  kTooManyFiles,
  kDiskFull,
  kPermissionDenied,
  kPathFileAccessError,
  kInputPastEndOfFile,
  kFailureKindCount
};

/// The system's words for each failure, in the order of FailureKind.
inline constexpr const char* kFailureWords[] = {
    "Illegal function call",
    "String too long",
    "Overflow",
    "Out of memory",
    "Bad file name or number",
    "Bad file name",
    "Bad file mode",
    "File not found",
    "Path not found",
    "File already open",
    "Device unavailable",
    "Too many files",
    "Disk full",
    "Permission denied",
    "Path/File access error",
    "Input past end of file",
};
static_assert(std::size(kFailureWords) == kFailureKindCount);

/// An operation refused by its domain or by the platform; what() holds the system's own words,
/// reason() why in plain words when the refusal knows it ("is a directory"), else nothing.
class Failure : public std::runtime_error {
 public:
  explicit Failure(FailureKind kind, std::string reason = {})
      : std::runtime_error(kFailureWords[kind]), kind_(kind), reason_(std::move(reason)) {}
  FailureKind kind() const { return kind_; }
  const std::string& reason() const { return reason_; }

 private:
  FailureKind kind_;
  std::string reason_;
};

}  // namespace tolvane
