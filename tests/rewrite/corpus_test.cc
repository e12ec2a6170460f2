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

// A program fetched with Unix line ends is the same program: the same new file, the same run.
TEST(Corpus, WithLfLineEndsEveryProgramConvertsTheSame) {
  fs::path dir = corpusDirectory();
  if (!fs::is_directory(dir)) {
    if (std::getenv("CI")) FAIL() << "no corpus at " << dir << " in CI";
    GTEST_SKIP() << "no corpus at " << dir;
  }
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".BAS") continue;
    std::string saved = slurp(entry.path());
    std::string unix;
    for (size_t i = 0; i < saved.size(); ++i)
      if (!(saved[i] == '\r' && i + 1 < saved.size() && saved[i + 1] == '\n')) unix += saved[i];
    ASSERT_EQ(unix.find('\r'), std::string::npos) << entry.path().filename();
    auto fromSaved = testing::runInMemory("IN OUT", {{"IN.BAS", saved}});
    auto fromUnix = testing::runInMemory("IN OUT", {{"IN.BAS", unix}});
    EXPECT_EQ(fromUnix.status, 0) << entry.path().filename() << "\n" << fromUnix.transcript;
    EXPECT_TRUE(fromUnix.files["OUT.BAS"] == fromSaved.files["OUT.BAS"]) << entry.path().filename();
    EXPECT_EQ(fromUnix.transcript, fromSaved.transcript) << entry.path().filename();
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace tolvane
