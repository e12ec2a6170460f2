#pragma once

#include "text/failure.h"

namespace tolvane {

/// The failure the user sees for a file system error number (errno) met while opening a file.
FailureKind openFailure(int error);
/// The failure for an error number met while writing, syncing or putting an output in place.
FailureKind writeFailure(int error);
/// The failure of an open refused with error, its reason in plain words.
Failure openError(int error);
/// The failure of a write refused with error, its reason in plain words.
Failure writeError(int error);
/// The failure of a read of an open file refused with error, its reason in plain words.
Failure readError(int error);

}  // namespace tolvane
