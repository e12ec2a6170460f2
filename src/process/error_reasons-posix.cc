#include <errno.h>
#include <string.h>

#include "process/error_reasons.h"

namespace tolvane {

namespace {

struct KnownReason {
  int error;
  const char* words;
};

// The refusals a run meets in practice, in words that do not depend on the C library.
constexpr KnownReason kKnownReasons[] = {
    {ENOENT, "no such file or directory"},
    {ENOTDIR, "not a directory"},
    {EISDIR, "is a directory"},
    {EACCES, "permission denied"},
    {EPERM, "operation not permitted"},
    {EROFS, "read-only file system"},
    {ENOSPC, "no space left on device"},
    {EDQUOT, "disk quota exceeded"},
    {EFBIG, "file too large"},
    {ENAMETOOLONG, "file name too long"},
    {ELOOP, "too many levels of symbolic links"},
    {EILSEQ, "the name is not valid in this file system"},
    {EMFILE, "too many open files"},
    {ENFILE, "too many open files in the system"},
    {ENOMEM, "the system is out of memory"},
    {EIO, "input/output error"},
    {EBUSY, "device or resource busy"},
    {ENXIO, "no such device or address"},
    {ENODEV, "no such device"},
};

}  // namespace

std::string errorReason(int error) {
  for (const auto& known : kKnownReasons)
    if (known.error == error) return known.words;
  // The C library's own words, in the case of the others.
  std::string words = strerror(error);
  if (!words.empty() && words[0] >= 'A' && words[0] <= 'Z')
    words[0] = static_cast<char>(words[0] - 'A' + 'a');
  return words;
}

}  // namespace tolvane
