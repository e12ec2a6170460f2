// Converts every program of the corpus (tests/corpus) and compares the new file byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"
#include "support/memory_run.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

using testing::corpusDirectory;
using testing::slurp;

// Checks every program of the corpus, which lives in the repository: a missing one is a failure.
template <class Check>
void forEveryProgram(Check check) {
  fs::path dir = corpusDirectory();
  if (!fs::is_directory(dir)) FAIL() << "no corpus at " << dir;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".BAS") continue;
    check(entry.path());
    if (::testing::Test::HasFatalFailure()) return;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

TEST(Corpus, EveryProgramConvertsToItsExpectedFile) {
  forEveryProgram([](const fs::path& program) {
    fs::path expected = program;
    expected.replace_extension(".expected");
    ASSERT_TRUE(fs::exists(expected)) << expected;
    auto result = testing::runInMemory("IN OUT", {{"IN.BAS", slurp(program)}});
    EXPECT_EQ(result.status, 0) << program << "\n" << result.transcript;
    EXPECT_TRUE(result.files["OUT.BAS"] == slurp(expected)) << program.filename();
  });
}

// A program fetched with Unix line ends is the same program: the same new file, the same run.
TEST(Corpus, WithLfLineEndsEveryProgramConvertsTheSame) {
  forEveryProgram([](const fs::path& program) {
    std::string saved = slurp(program);
    std::string unix;
    for (size_t i = 0; i < saved.size(); ++i)
      if (!(saved[i] == '\r' && i + 1 < saved.size() && saved[i + 1] == '\n')) unix += saved[i];
    ASSERT_EQ(unix.find('\r'), std::string::npos) << program.filename();
    auto fromSaved = testing::runInMemory("IN OUT", {{"IN.BAS", saved}});
    auto fromUnix = testing::runInMemory("IN OUT", {{"IN.BAS", unix}});
    EXPECT_EQ(fromUnix.status, 0) << program.filename() << "\n" << fromUnix.transcript;
    EXPECT_TRUE(fromUnix.files["OUT.BAS"] == fromSaved.files["OUT.BAS"]) << program.filename();
    EXPECT_EQ(fromUnix.transcript, fromSaved.transcript) << program.filename();
  });
}

}  // namespace
}  // namespace tolvane
