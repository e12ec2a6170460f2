// Failures that no error exit catches: the words, where they happened, status 2, no new file.
#include "shell/start.h"

#include <gtest/gtest.h>

#include <new>

#include "console/key_input.h"
#include "console/plain_console.h"
#include "process/process.h"
#include "support/memory_file_system.h"
#include "support/memory_run.h"
#include "support/text_key_input.h"

namespace tolvane {
namespace {

// Drops the final line end, then takes what follows the one before it: "a\nb\n" gives "b". With a
// single row rfind finds nothing and npos + 1 wraps to 0, so the whole row comes back.
std::string lastRow(const std::string& transcript) {
  std::string rows = transcript.substr(0, transcript.size() - 1);
  return rows.substr(rows.rfind('\n') + 1);
}

TEST(UntrappedFailure, AFullDiskEndsTheRunAndKeepsTheOldFile) {
  MemoryFileSystem fs;
  fs.files["IN.BAS"] = testing::crlfLines({"10 PRINT 1", "20 PRINT 2"});
  fs.files["OUT.BAS"] = "old\r\n";
  // IN.BAS is itself longer than 8 bytes, yet the run is expected to reach Pass 3, so the limit
  // must bear on writing and not on reading.
  fs.sizeLimit = 8;
  TextKeyInput keys("");
  std::string transcript;
  PlainConsole console(keys, [&](std::string_view line) { transcript += line; });
  int status = testing::startProgramOn("IN OUT", console, fs);
  console.finish();
  EXPECT_EQ(status, kExitFailure);
  EXPECT_EQ(lastRow(transcript), "Disk full in Pass 3, closing the output file");
  EXPECT_EQ(fs.files["OUT.BAS"], "old\r\n");
}

TEST(UntrappedFailure, ALineGrowingPastTheLongestTextEndsTheRun) {
  // Every IF of this line more than doubles in Pass 3.
  std::string line = "10 ";
  while (line.size() < 20000) line += "IF X THEN 10 ELSE 10: ";
  // The loop adds 22 bytes at a time to the first 3 and stops at 20001: short enough for Pass 1 to
  // take, while more than twice that no longer fits.
  auto result = testing::runInMemory("in out", {{"IN.BAS", line + "\r\n"}});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(lastRow(result.transcript), "String too long in Pass 3, input line 1");
  EXPECT_EQ(result.files.count("OUT.BAS"), 0u);
}

// The line has 40006 bytes, so it fails while being read, before any conversion could lengthen it.
TEST(UntrappedFailure, AnInputLineLongerThanTheLongestTextEndsPassOne) {
  auto result =
      testing::runInMemory("in out", {{"IN.BAS", "10 REM" + std::string(40000, 'x') + "\r\n"}});
  EXPECT_EQ(result.status, kExitFailure);
  EXPECT_EQ(lastRow(result.transcript), "String too long in Pass 1, input line 1");
  EXPECT_EQ(result.files.count("OUT.BAS"), 0u);
}

// Memory runs out as a row is shown: an untrapped failure until the new file is in place, and
// after that the run has finished all the same.
TEST(UntrappedFailure, MemoryRunningOutFailsTheRunUntilTheNewFileIsInPlace) {
  const struct {
    const char* row;
    int status;
    const char* lastRow;
    bool newFile;
  } cases[] = {
      {"Pass 1 -- Scanning line numbers", kExitFailure, "Out of memory in Pass 1", false},
      {"Number of lines:", kExitFailure, "Out of memory in Pass 1", false},
      {"          Calculating label numbers", kExitFailure, "Out of memory in Pass 2", false},
      {"          Each label has", kExitFailure, "Out of memory in Pass 3", false},
      {"          Processing finished OK!", kExitFinished, "", true},  // shown no more
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    fs.files["IN.BAS"] = testing::crlfLines({"10 PRINT 1", "20 GOTO 10"});
    fs.files["OUT.BAS"] = "old\r\n";
    TextKeyInput keys("");
    std::string transcript;
    bool failed = false;
    PlainConsole console(keys, [&](std::string_view line) {
      // Throws only once per case, so that the rows reporting the failure can still be shown. A
      // line shorter than the prefix simply does not match.
      if (!failed && line.substr(0, std::string_view(c.row).size()) == c.row) {
        failed = true;
        throw std::bad_alloc();
      }
      transcript += line;
    });
    int status = testing::startProgramOn("IN OUT", console, fs);
    console.finish();
    // Without this check a reworded row would never throw, and the last case would pass having
    // tested nothing.
    EXPECT_TRUE(failed) << c.row;
    EXPECT_EQ(status, c.status) << c.row;
    if (c.status == kExitFailure) {
      EXPECT_EQ(lastRow(transcript), c.lastRow) << c.row;
    }
    // A removed OUT.BAS would read as empty text here and so count as changed, which the failing
    // cases do not allow.
    EXPECT_EQ(fs.files["OUT.BAS"] != "old\r\n", c.newFile) << c.row;
  }
}

}  // namespace
}  // namespace tolvane
