#pragma once

#include <string>

namespace tolvane {

/// Why the system refused a call, in plain words, for an error number (errno): "no such file or
/// directory", "permission denied", "read-only file system".
std::string errorReason(int error);

}  // namespace tolvane
