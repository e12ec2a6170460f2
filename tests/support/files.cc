/*
 * Reads whole files in binary, line ends untouched, and builds the corpus path from
 * TOLVANE_SOURCE_DIR, fixed when the tests are compiled.
 */
#include "support/files.h"

#include <fstream>
#include <sstream>

namespace tolvane::testing {

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path corpusDirectory() {
  return std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests" / "corpus";
}

}  // namespace tolvane::testing
