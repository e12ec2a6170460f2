#include "process/standard_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "process/cleanup.h"
#include "support/child_run.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runInChild;
using testing::TempDir;

TEST(StandardStreams, AClosedStreamIsReservedSoThatNoFileTakesItsNumber) {
  TempDir dir;
  dir.write("in.bas", "10 END\r\n");
  auto result = runInChild([&] {
    close(0);
    close(1);
    reserveStandardStreams();
    int fd = open(dir.file("in.bas").c_str(), O_RDONLY);
    struct stat out, null;
    stat("/dev/null", &null);
    fstat(1, &out);
    bool outIsNull = out.st_rdev == null.st_rdev && S_ISCHR(out.st_mode);
    return std::to_string(fd > 2) + " " + std::to_string(outIsNull);
  });
  EXPECT_EQ(result.report, "1 1");
}

TEST(StandardStreams, AnErrorLineAndABrokenStream) {
  TempDir dir;
  const std::string errors = dir.file("errors");
  auto result = runInChild([&] {
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, kStandardError);
    writeErrorLine("Input past end of file");
    // A pipe nobody reads any more, as SIGPIPE is ignored in a run: the write stops nothing.
    installSignalCleanup();
    int broken[2];
    if (pipe(broken) != 0) return std::string("no pipe");
    close(broken[0]);
    writeToStream(broken[1], "lost");
    writeToStream(-1, "lost");
    return std::string("went on");
  });
  EXPECT_EQ(result.report, "went on");
  EXPECT_EQ(dir.read("errors"), "tolvane: Input past end of file\n");
}

}  // namespace
}  // namespace tolvane
