// Replays every input the fuzzer ever found a fault with, and its seeds, through the checks the
// fuzzer makes; the programs of the corpus go through them too.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"
#include "support/whole_run_check.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// Checks every regular file of dir whose name passes keep; gives how many there were.
int checkEveryFile(const fs::path& dir, bool (*keep)(const fs::path&)) {
  int checked = 0;
  if (!fs::is_directory(dir)) return 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || !keep(entry.path())) continue;
    EXPECT_EQ(testing::checkWholeRun(testing::slurp(entry.path())), "") << entry.path();
    ++checked;
  }
  return checked;
}

bool anyFile(const fs::path& path) { return path.filename().string().front() != '.'; }
bool programFile(const fs::path& path) { return path.extension() == ".BAS"; }

TEST(FuzzRegressions, EveryFoundInputNowPassesTheChecks) {
  checkEveryFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz" / "regressions", anyFile);
}

TEST(FuzzRegressions, EverySeedPassesTheChecks) {
  EXPECT_GT(checkEveryFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz" / "seeds", anyFile), 0);
  EXPECT_GT(checkEveryFile(fs::path(TOLVANE_SOURCE_DIR) / "examples", programFile), 0);
}

TEST(FuzzRegressions, EveryCorpusProgramPassesTheChecks) {
  fs::path corpus = testing::corpusDirectory();
  EXPECT_GT(checkEveryFile(corpus, programFile), 0);
}

}  // namespace
}  // namespace tolvane
