#pragma once

#include <filesystem>
#include <string>

namespace tolvane::testing {

/// The bytes of a file ("" when it cannot be read).
std::string slurp(const std::filesystem::path& path);
/// Where the shared corpus of real programs stands beside the project.
std::filesystem::path corpusDirectory();

}  // namespace tolvane::testing
