/*
 * Checks how a file name gets from the user to the disk, first in the trimming function alone and
 * then by running the built program in temporary directories. The program runs take names from
 * arguments, from piped answers or from a terminal, and judge the result by exit status, directory
 * entries and file contents. Expected entry lists are in byte order, so capitals come before small
 * letters. Tests that keep case variants side by side need a file system that tells letter case
 * apart.
 */
#include "files/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failure_words.h"
#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

using testing::failureWords;
using testing::PtyRun;
using testing::runBinary;
using testing::TempDir;
using testing::VtScreen;

const char kProgram[] = "10 GOTO 20\r\n20 END\r\n";

TEST(TrimmedFileName, DropsTheBlanksTheOldFileSystemPaddedNamesWith) {
  struct Case {
    const char* name;
    const char* trimmed;
  };
  const Case cases[] = {
      {"NEW .BAS", "NEW.BAS"},
      {" NEW.BAS", "NEW.BAS"},
      {"NEW.BAS  ", "NEW.BAS"},
      {"B C.BAS", "B C.BAS"},     // blanks inside stay
      {"A .B .BAS", "A .B.BAS"},  // only those in front of the last "."
      {" dir / sub \\ x .bas", "dir/sub\\x.bas"},
      {"/abs/x.bas", "/abs/x.bas"},
      {"..\\X.BAS", "..\\X.BAS"},
      {".x.bas", ".x.bas"},
      {"x.", "x."},
      {"NEW", "NEW"},
      {".BAS", "Bad file name"},
      {" .BAS", "Bad file name"},
      {"   ", "Bad file name"},
      {"dir/", "Bad file name"},
      {"dir/ .bas", "Bad file name"},
      {" /D B.BAS", "Bad file name"},  // a directory part of blanks alone
      {"a/ /b.bas", "Bad file name"},
  };
  for (const auto& c : cases) {
    std::string got;
    // When trimming fails, got stays empty and words holds the error text, so one expected column
    // serves both outcomes: the trimmed name or the words of the failure.
    std::string words = failureWords([&] { got = trimmedFileName(Text(c.name)); });
    EXPECT_EQ(words == "no failure" ? got : words, c.trimmed) << "[" << c.name << "]";
  }
}

// Each row in a fresh directory holding prog.bas; the files there afterwards.
TEST(FileNames, ReachTheDiskAsTheUserTypedThem) {
  struct Case {
    std::vector<std::string> arguments;
    const char* answers;
    std::vector<std::string> files;
    int status = 0;
  };
  // Position matters for the switch: in front of both words it leaves "prog new" as the output
  // name, and the input name is then asked for. In the last row an empty answer to the second
  // question ends the run with status 1 and no new file.
  const Case cases[] = {
      {{"prog", "new", "/d"}, "", {"new.bas", "prog.bas"}},
      {{"prog", "/d", "new"}, "", {"new.bas", "prog.bas"}},
      {{"prog", "new"}, "", {"new.bas", "prog.bas"}},
      {{"prog.bas", "game-qb.bas"}, "", {"game-qb.bas", "prog.bas"}},
      {{"PROG", "New"}, "", {"New.BAS", "prog.bas"}},
      {{"prog", "b", "c"}, "", {"b c.bas", "prog.bas"}},
      {{"prog", "b.txt"}, "", {"b.txt", "prog.bas"}},
      {{"prog", "NEW.BAS"}, "", {"NEW.BAS", "prog.bas"}},
      {{"/d", "prog", "new"}, "prog\n", {"prog new.bas", "prog.bas"}},
      {{}, "prog\nout\n", {"out.bas", "prog.bas"}},
      {{}, "prog\n\n", {"prog.bas"}, 1},
  };
  for (const auto& c : cases) {
    std::string row;
    for (const auto& a : c.arguments) row += "[" + a + "]";
    TempDir dir;
    dir.write("prog.bas", kProgram);
    auto result = runBinary(dir.path(), c.arguments, c.answers, 10);
    EXPECT_EQ(result.status, c.status) << row << "\n" << result.output;
    EXPECT_EQ(dir.entries(), c.files) << row;
    if (c.status == 0) {
      // In each row with status 0 the output's name sorts before prog.bas ("prog new.bas" too, as
      // a blank precedes a dot), so the first entry is the output. A new row must keep that order
      // or this reads the input instead.
      EXPECT_NE(dir.read(c.files.front()), "") << row;
    }
  }
}

TEST(FileNames, TheTypedSpellingWinsOverItsCaseVariants) {
  TempDir dir;
  dir.write("prog.bas", kProgram);
  dir.write("new.bas", "old lower\r\n");
  dir.write("NEW.BAS", "old upper\r\n");
  // With both spellings on disk, a match that ignores case would have two candidates. The typed
  // "new" must overwrite new.bas and leave the capital one as it was.
  auto result = runBinary(dir.path(), {"prog", "new"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"NEW.BAS", "new.bas", "prog.bas"}));
  EXPECT_EQ(dir.read("NEW.BAS"), "old upper\r\n");
  EXPECT_EQ(dir.read("new.bas"), "\tgoto L1\r\n\r\nL1:\r\n\tend\r\n");
}

// Waits until a row of the drawn screen starts with text.
bool waitForRow(PtyRun& run, const std::string& text) {
  // All output so far is drawn afresh on an empty 25 by 80 screen at each check, so text that
  // arrives in pieces or is placed by cursor movement still matches. Rows count from 1, and rfind
  // with position 0 tests for a prefix.
  return run.waitUntil([&](const std::string& out) {
    VtScreen vt(25, 80);
    vt.feed(out);
    for (int r = 1; r <= 25; ++r)
      if (vt.row(r).rfind(text, 0) == 0) return true;
    return false;
  });
}

TEST(FileNames, AUtf8NameTypedAtATerminalPromptFindsItsFile) {
  TempDir dir;
  dir.write("caf\xC3\xA9.bas", kProgram);
  PtyRun run(dir.path(), {});
  ASSERT_TRUE(waitForRow(run, "Enter name of input file"));
  run.type("caf\xC3\xA9\r");
  ASSERT_TRUE(waitForRow(run, "Enter name of output file"));
  // The literal is cut after \xBC because a hex escape takes every hex digit that follows, and the
  // "be" of "ber" would be read as part of it.
  run.type(
      "\xC3\xBC"
      "ber\r");
  EXPECT_EQ(run.wait(), 0);
  // The typed name must also show on the screen as the same two UTF-8 bytes, not merely reach the
  // disk.
  EXPECT_TRUE(waitForRow(run, "Enter name of input file: [*.BAS]  caf\xC3\xA9"));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"caf\xC3\xA9.bas",
                                                     "\xC3\xBC"
                                                     "ber.bas"}));
  EXPECT_EQ(dir.read("\xC3\xBC"
                     "ber.bas"),
            "\tgoto L1\r\n\r\nL1:\r\n\tend\r\n");
}

}  // namespace
}  // namespace tolvane
