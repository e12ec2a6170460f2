// The words of the file system's error numbers, met on the disk itself.
#include "files/file_error_words.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/disk_file_system.h"
#include "files/line_files.h"
#include "support/child_run.h"
#include "support/failure_words.h"
#include "support/run_binary.h"
#include "support/sanitized.h"

namespace tolvane {
namespace {

using testing::failureWords;
using testing::kSanitized;
using testing::runInChild;
using testing::TempDir;

// Numbers under which the test opens its files. They differ so that the second open can't be
// refused with "File already open" in place of the error under test.
constexpr int kIn = 1;
constexpr int kOut = 2;

TEST(FileErrorWords, NoFreeHandleIsTooManyFiles) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' own checks need free handles";
  TempDir dir;
  dir.write("in.bas", "");
  auto result = runInChild([&] {
    // Soft and hard limit are both 16. The limit binds the process that sets it, so it is set in
    // the child and the test runner keeps its own handles.
    rlimit limit{16, 16};
    setrlimit(RLIMIT_NOFILE, &limit);
    // Each dup takes the lowest free descriptor until all 16 are used, so the next open fails for
    // want of a handle. This relies on descriptor 0 being open.
    while (dup(0) >= 0) {
    }
    DiskFileSystem fs;
    LineFiles files(fs);
    std::string words = failureWords([&] { files.openInput(dir.file("in.bas"), kIn); });
    return words + ", " + failureWords([&] { files.openOutput(dir.file("NEW.BAS"), kOut); });
  });
  EXPECT_EQ(result.report, "Too many files, Too many files");
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"in.bas"});
}

TEST(FileErrorWords, RefusedAccessIsPermissionDenied) {
  TempDir dir;
  chmod(dir.path().c_str(), 0777);
  // Mode 0555 lets the directory be searched but no entry be created in it, so the refusal comes
  // from the directory and not from the new file.
  mkdir(dir.file("locked").c_str(), 0555);
  dir.write("secret.bas", "10 END\r\n");
  chmod(dir.file("secret.bas").c_str(), 0);
  dir.write("readonly.bas", "keep");
  chmod(dir.file("readonly.bas").c_str(), 0444);
  auto result = runInChild(
      [&] {
        // A user whom mode bits do not bind could open all three files. The child reports that as
        // a word of its own, and the parent skips instead of failing.
        if (access(dir.file("secret.bas").c_str(), R_OK) == 0) return std::string("privileged");
        DiskFileSystem fs;
        LineFiles files(fs);
        std::string words = failureWords([&] { files.openInput(dir.file("secret.bas"), kIn); });
        words += ", " + failureWords([&] { files.openOutput(dir.file("locked/NEW.BAS"), kOut); });
        return words + ", " +
               failureWords([&] { files.openOutput(dir.file("readonly.bas"), kOut); });
      },
      10, true);
  if (result.report == "privileged") GTEST_SKIP() << "access checks do not apply to this user";
  EXPECT_EQ(result.report, "Permission denied, Permission denied, Permission denied");
  EXPECT_EQ(dir.read("readonly.bas"), "keep");
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("locked")));
}

}  // namespace
}  // namespace tolvane
