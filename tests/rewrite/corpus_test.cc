// Converts every program of the shared corpus and compares the new file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"
#include "support/memory_run.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

using testing::corpusDirectory;
using testing::slurp;

TEST(Corpus, EveryProgramConvertsToItsExpectedFile) {
  fs::path dir = corpusDirectory();
  if (!fs::is_directory(dir)) {
    if (std::getenv("CI")) FAIL() << "no corpus at " << dir << " in CI";
    GTEST_SKIP() << "no corpus at " << dir;
  }
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".BAS") continue;
    fs::path expected = entry.path();
    expected.replace_extension(".expected");
    ASSERT_TRUE(fs::exists(expected)) << expected;
    auto result = testing::runInMemory("IN OUT", {{"IN.BAS", slurp(entry.path())}});
    EXPECT_EQ(result.status, 0) << entry.path() << "\n" << result.transcript;
    EXPECT_TRUE(result.files["OUT.BAS"] == slurp(expected)) << entry.path().filename();
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace tolvane
