#pragma once

#include <filesystem>
#include <string>

namespace tolvane::testing {

/// The bytes of a file ("" when it cannot be read).
std::string slurp(const std::filesystem::path& path);
/// Where the corpus of real programs stands in the repository.
std::filesystem::path corpusDirectory();

}  // namespace tolvane::testing
