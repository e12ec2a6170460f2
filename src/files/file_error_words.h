#pragma once

#include "text/failure.h"

namespace tolvane {

/// The failure the user sees for a file system error number (errno) met while opening a file.
FailureKind openFailure(int error);
/// The failure for an error number met while writing, syncing or putting an output in place.
FailureKind writeFailure(int error);

}  // namespace tolvane
