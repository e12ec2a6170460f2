// A command line of only --help, -h, /? or --version prints instead of running.
#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runBinary;
using testing::TempDir;

// Each spelling must be the sole argument, and must give status 0, usage text on standard output
// and an empty error stream.
TEST(Usage, HelpAndVersionPrintAndEndWithoutTheScreen) {
  TempDir dir;
  for (const char* asked : {"--help", "-h", "/?"}) {
    auto run = runBinary(dir.path(), {asked});
    EXPECT_EQ(run.status, 0) << asked;
    // rfind with start 0 can match only at the very beginning, so the usage line must open the
    // output, not merely occur in it.
    EXPECT_EQ(run.output.rfind("Usage: tolvane [input [output]] [/D]\n", 0), 0u) << asked;
    for (const char* told : {"/D", "blank", "Exit status", "130", "tolvane(1)"})
      EXPECT_NE(run.output.find(told), std::string::npos) << asked << " tells of " << told;
    EXPECT_EQ(run.output.find("Tolvane BASIC file conversion utility"), std::string::npos);
    EXPECT_EQ(run.errors, "");
  }
  auto version = runBinary(dir.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("tolvane 2.", 0), 0u) << version.output;
  // The first line feed must also be the last byte, so the version is exactly one finished line.
  EXPECT_EQ(version.output.find('\n'), version.output.size() - 1) << "one line";
  EXPECT_TRUE(dir.entries().empty());
}

TEST(Usage, AnyOtherTextIsANameAsBefore) {
  TempDir dir;
  // Near misses: another letter case, a second argument, one question mark too many. The first
  // word is then taken for an input file, which the fresh directory lacks, hence status 1.
  for (std::vector<std::string> args : {std::vector<std::string>{"-H", "out"},
                                        {"--help", "out"},
                                        {"--version", "out"},
                                        {"/??", "out"}}) {
    auto run = runBinary(dir.path(), args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_NE(run.output.find("Tolvane BASIC file conversion utility"), std::string::npos);
    EXPECT_NE(run.output.find("ERROR: Cannot open input file"), std::string::npos) << args[0];
  }
}

}  // namespace
}  // namespace tolvane
