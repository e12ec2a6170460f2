#include <errno.h>

#include "text/files/file_error_words.h"

namespace tolvane {

const char* openErrorWords(int error) {
  switch (error) {
    case ENOENT:
      return "File not found";
    case ENOTDIR:
      return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    case EMFILE:
    case ENFILE:
      return "Too many files";
    case ENAMETOOLONG:
    case EILSEQ:
      return "Bad file name";
    case ENOSPC:
    case EDQUOT:
      return "Disk full";
    default:
      return "Path/File access error";
  }
}

const char* writeErrorWords(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    default:
      return "Path/File access error";
  }
}

}  // namespace tolvane
