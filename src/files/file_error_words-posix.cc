/*
 * Sorts errno values into the failures the user sees, by separate rules for opening, writing and
 * reading. A number not listed becomes kPathFileAccessError. The number comes as an argument, so a
 * caller that cleans up first must save errno before close() can change it.
 */
#include <errno.h>

#include "files/file_error_words.h"
#include "process/error_reasons.h"

namespace tolvane {

FailureKind openFailure(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENAMETOOLONG:
    case EILSEQ:
      return kBadFileName;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case ENOMEM:  // the system had no memory for the call
      return kOutOfMemory;
    default:
      return kPathFileAccessError;
  }
}

// ENOENT is not listed, so a name gone by the time of the rename gives kPathFileAccessError, not
// kFileNotFound.
FailureKind writeFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOMEM:
      return kOutOfMemory;
    default:
      return kPathFileAccessError;
  }
}

Failure openError(int error) { return Failure(openFailure(error), errorReason(error)); }

Failure writeError(int error) { return Failure(writeFailure(error), errorReason(error)); }

Failure readError(int error) {
  // EPERM falls to kPathFileAccessError here, unlike in the two switches.
  FailureKind kind = error == EACCES   ? kPermissionDenied
                     : error == ENOMEM ? kOutOfMemory
                                       : kPathFileAccessError;
  return Failure(kind, errorReason(error));
}

}  // namespace tolvane
