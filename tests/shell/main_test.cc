/*
 * Runs the real binary in a fresh temporary directory and judges it by exit status, printed text
 * and the files on disk. A refused run must exit with 1 and leave names and contents as they were;
 * a successful one must put the new text in place but keep the target's permissions. Arguments
 * such as in leave out the extension, so the runs also rely on the program finding IN.BAS from
 * them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runBinary;
using testing::TempDir;

const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";

TEST(Binary, RefusedFilesStopTheRunAndLeaveEveryFileAsItWas) {
  struct Case { std::vector<std::string> arguments; const char* message; };
  // The rows ./IN.BAS, soft and hard reach the input by another route, so comparing names alone
  // would miss that input and output are one file.
  const Case cases[] = {
      {{"none", "out"}, "Cannot open input file"},
      {{"folder.bas", "out"}, "Cannot open input file"},
      {{"fifo", "out"}, "Cannot open input file"},
      {{"in", "in"}, "Cannot create output file"},
      {{"in", "./IN.BAS"}, "Cannot create output file"},
      {{"in", "soft"}, "Cannot create output file"},
      {{"in", "hard"}, "Cannot create output file"},
      {{"in", "nodir/out"}, "Cannot create output file"},
      {{"in", "folder.bas"}, "Cannot create output file"},
      {{"bad", "old"}, "error(s) found"},
  };
  for (const auto& c : cases) {
    std::string row = c.arguments[0] + " " + c.arguments[1];
    TempDir dir;
    dir.write("IN.BAS", kProgram);
    dir.write("BAD.BAS", "10 GOTO 99\r\n");
    dir.write("OLD.BAS", std::string(10000, 'o'));
    mkdir(dir.file("FOLDER.BAS").c_str(), 0777);
    mkfifo(dir.file("FIFO.BAS").c_str(), 0666);
    symlink("IN.BAS", dir.file("SOFT.BAS").c_str());
    link(dir.file("IN.BAS").c_str(), dir.file("HARD.BAS").c_str());
    const std::vector<std::string> before = dir.entries();
    auto result = runBinary(dir.path(), c.arguments, "", 5);  // a blocking open is killed
    EXPECT_EQ(result.status, 1) << row << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << row << "\n" << result.output;
    EXPECT_EQ(dir.entries(), before) << row;
    EXPECT_EQ(dir.read("IN.BAS"), kProgram) << row;
    EXPECT_EQ(dir.read("OLD.BAS"), std::string(10000, 'o')) << row;
  }
}

TEST(Binary, ASuccessfulRunReplacesTheTargetAndKeepsItsMode) {
  TempDir dir;
  dir.write("in.bas", "10 PRINT \"x\"\r\n");
  dir.write("OLD.BAS", std::string(10000, 'o'));
  // Set explicitly, so the umask plays no part in the mode expected below.
  chmod(dir.file("OLD.BAS").c_str(), 0640);
  auto result = runBinary(dir.path(), {"in", "old"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.read("OLD.BAS"), "\tprint \"x\"\r\n");
  struct stat st;
  ASSERT_EQ(stat(dir.file("OLD.BAS").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Upper case sorts first; an extra old.bas or a leftover temporary file would show here.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OLD.BAS", "in.bas"}));
}

}  // namespace
}  // namespace tolvane
