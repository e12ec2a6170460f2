// The real binary under strace: system calls failing or interrupted, and the run stopped at a
// chosen call while the files around it change. Nothing in the product knows of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/file_scene.h"
#include "support/run_binary.h"
#include "support/traced_run.h"

namespace tolvane {
namespace {

using testing::expectSameEntries;
using testing::numberedLines;
using testing::Scene;
using testing::snapshot;
using testing::TempDir;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

#define REQUIRE_STRACE()                                                  \
  do {                                                                    \
    if (!testing::canTrace()) GTEST_SKIP() << "strace cannot trace here"; \
  } while (0)

// What a plain run writes for input.
std::string conversionOf(const std::string& input) {
  Scene scene(input);
  auto result = scene.run();
  EXPECT_EQ(result.status, 0) << result.output;
  return scene.dir.read("OUT.BAS");
}

// Writes bytes over the file in place, as an editor that keeps the inode does.
void rewriteInPlace(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(ftruncate(fileno(f), static_cast<off_t>(bytes.size())), 0);
  fclose(f);
}

struct ChangedInputCase {
  const char* name;
  std::string first, second;
};

class InputChangedBeforePass3 : public ::testing::TestWithParam<ChangedInputCase> {};

// Stopped as Pass 3 creates its output (the mode of the new file is set), the input is rewritten
// in place; the run converts the version Pass 1 read and leaves the input as it now is.
TEST_P(InputChangedBeforePass3, ConvertsTheVersionPass1Read) {
  REQUIRE_STRACE();
  const auto& c = GetParam();
  Scene scene(c.first);
  testing::TraceOptions options;
  options.inject = "fchmod:signal=SIGSTOP:when=1";
  options.whileStopped = [&](pid_t) { rewriteInPlace(scene.dir.file("IN.BAS"), c.second); };
  auto traced = testing::runTraced(scene.dir.path(), {"IN.BAS", "OUT.BAS"}, options);
  ASSERT_TRUE(traced.injected) << traced.trace;
  EXPECT_EQ(traced.run.status, 0) << traced.run.output;
  EXPECT_TRUE(contains(traced.run.output, "Processing finished OK!")) << traced.run.output;
  EXPECT_TRUE(scene.dir.read("IN.BAS") == c.second);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == conversionOf(c.first)) << scene.dir.read("OUT.BAS");
}

INSTANTIATE_TEST_SUITE_P(
    InjectedFaults, InputChangedBeforePass3,
    ::testing::Values(ChangedInputCase{"Grown", numberedLines(2, " GOTO 10"),
                                       numberedLines(300, " PRINT \"LONGER\": GOTO 20")},
                      ChangedInputCase{"Shrunk", numberedLines(300, " PRINT 1: GOTO 20"),
                                       numberedLines(2, " END")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolvane
