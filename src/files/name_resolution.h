#pragma once

#include <string>

#include "files/file_name.h"
#include "text/text.h"

namespace tolvane {

/// part inside directory: "" stands for the current directory and "/" for the root.
std::string joinPath(const std::string& directory, const std::string& part);

/// The disk path of an existing file: "/" and "\" both separate directories, and each part is
/// the entry spelt as typed when it exists, else the held spelling exactly, else the one entry
/// that differs from the held spelling only in ASCII letter case. Fails with the system's words.
std::string resolveExistingName(const FileName& name);
/// The disk path an output name stands for: the directories resolved as for an existing file,
/// the last part an existing entry matched the same way, or else the last part as typed. In a
/// sticky directory another user's entry is never taken for a part typed in other letter case.
std::string resolveOutputName(const FileName& name);

}  // namespace tolvane
