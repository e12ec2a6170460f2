#pragma once

#include <string>

#include "text/text.h"

namespace tolvane {

/// part inside directory: "" stands for the current directory and "/" for the root.
std::string joinPath(const std::string& directory, const std::string& part);

/// The disk path of an existing file named as the user typed it: "/" and "\" both separate
/// directories, and a part that does not exist exactly as written matches the one entry that
/// differs from it only in ASCII letter case. Fails with the system's words.
std::string resolveExistingName(const Text& name);
/// The disk path an output name stands for: the directories resolved as for an existing file,
/// the last part an existing entry matched the same way, or else the last part as given.
std::string resolveOutputName(const Text& name);

}  // namespace tolvane
