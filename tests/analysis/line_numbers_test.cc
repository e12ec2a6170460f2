/*
 * Checks how decimal line numbers are read, collected and looked up. The scan tests store a
 * program as an in-memory file, run scanLineNumbers over it, then read the run state and the
 * screen it wrote to. findLineIndex searches what that scan left in the run state, so its checks
 * come after a scan. Numbers are kept as 16-bit words, so 65546 and 10 give the same entry.
 */
#include "analysis/line_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "process/process.h"
#include "support/line_reading.h"
#include "support/memory_run.h"
#include "support/memory_run_state.h"

namespace tolvane {
namespace {

using testing::isOpen;

// Run state with the program stored as a file and opened as the input, ready for one scan. The
// file has to be stored before openInput looks for it.
struct PassOne : testing::MemoryRunState {
  explicit PassOne(const std::string& program) {
    fs.files["IN"] = program;
    files.openInput(Text("IN"), kInputFile);
  }
};

TEST(LineNumberOf, IsTheValueModulo65536ForAnyLength) {
  struct Case {
    const char* digits;
    uint16_t word;
  };
  // Leading zeros change nothing. The larger values wrap, also beyond 32 bits: 4294967306 is 2^32
  // + 10 and leaves 10.
  const Case cases[] = {{"0", 0},         {"10", 10},        {"0010", 10},
                        {"65535", 65535}, {"65536", 0},      {"65546", 10},
                        {"40000", 40000}, {"2147483648", 0}, {"4294967306", 10}};
  for (const auto& c : cases) EXPECT_EQ(lineNumberOf(c.digits), c.word) << c.digits;
  // 10^20 - 1 modulo 65536, worked out digit by digit in 64 bits.
  unsigned long long word = 0;
  // Reducing after each digit gives the same remainder as reducing once at the end, and keeps the
  // sum small, as 10^20 itself does not fit in 64 bits. 10^20 is a multiple of 65536, so 65535
  // comes out.
  for (int i = 0; i < 20; ++i) word = (word * 10 + 9) % 65536;
  EXPECT_EQ(lineNumberOf("99999999999999999999"), word);
}

TEST(DigitRunAt, FindsTheRunAndItsWordWithOrWithoutEightBytesBehind) {
  struct Case {
    std::string_view text;
    size_t at;
    size_t length;
  };
  // The first two cases hold the same run with 3 and with 11 bytes left in the text. '/' and ':'
  // are the codes just below '0' and just above '9'; B0 and B9 are digit codes with the top bit
  // set. That literal is split because A to F would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"GOTO 100", 5, 3},
      {"GOTO 100 : PRINT", 5, 3},
      {"1234567X", 0, 7},
      {"12345678", 0, 8},
      {"123456789012 PRINT", 0, 12},
      {"X1234567890", 0, 0},
      {"10/ABCDEFG", 0, 2},
      {"10:ABCDEFG", 0, 2},
      {"10\xB0\xB9"
       "ABCDEF",
       0, 2},
      {"65536 ELSE 1", 0, 5},
      {"99999 ELSE 1", 0, 5},
      {"000065530", 0, 9},
      {"123456789", 0, 9},
      {"7", 0, 1},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    DigitRun run = digitRunAt(c.text, c.at);
    EXPECT_EQ(run.length, c.length) << c.text;
    // The word has to match lineNumberOf for a run of any length, the empty one included.
    EXPECT_EQ(run.number, lineNumberOf(c.text.substr(c.at, c.length))) << c.text;
    // The value of a run short enough for it, in both ways.
    if (c.length <= 9) {
      // Nine digits fit in 32 bits. stoul throws on an empty string, so an empty run is compared
      // with 0 instead.
      EXPECT_EQ(run.value,
                c.length == 0 ? 0 : std::stoul(std::string(c.text.substr(c.at, c.length))))
          << c.text;
    }
  }
}

TEST(ScanLineNumbers, RecordsTheNumberEachLineStartsWith) {
  struct Case {
    const char* line;
    uint16_t entry;
    const char* progress;
  };
  // The entry is the number as a word, while the progress shows the digits as written: "0030" is
  // stored as 30 and shown as 0030. Spaces before the number are skipped, a tab is not. A line
  // without a number gets entry 0 and shows no progress.
  const Case cases[] = {
      {"10 PRINT A", 10, "Line: 10"},
      {"   20 GOTO 10", 20, "Line: 20"},
      {"0030 END", 30, "Line: 0030"},
      {"40PRINT", 40, "Line: 40"},
      {"50", 50, "Line: 50"},
      {"12.5 X", 12, "Line: 12"},
      {"PRINT A", 0, ""},
      {"-5 X", 0, ""},
      {"", 0, ""},
      {"    ", 0, ""},
      {"\t10 PRINT", 0, ""},
      {"40000 X", 40000, "Line: 40000"},
      {"65536 X", 0, "Line: 65536"},
      {"65546 X", 10, "Line: 65546"},
      // Digits with eight bytes or more behind them, and the bytes next to the digits' codes.
      {"1234567 PRINT", 54919, "Line: 1234567"},
      {"123456789012 PRINT", 6676, "Line: 123456789012"},
      {"99999:PRINT", 34463, "Line: 99999"},
      {"7/2 PRINT X", 7, "Line: 7"},
      {"12\xB0 PRINT X", 12, "Line: 12"},
  };
  for (const auto& c : cases) {
    // A fresh state for each case, since the line index and the screen would otherwise carry over.
    PassOne pass(std::string(c.line) + "\r\n");
    scanLineNumbers(pass.run);
    EXPECT_EQ(pass.run.lastLineIndex, 0) << c.line;
    EXPECT_EQ(pass.run.lineNumbers[0], c.entry) << c.line;
    EXPECT_EQ(pass.console.screen().rowText(1), c.progress) << c.line;
    // The cursor is back at the start of the row, so the next output overwrites the progress.
    EXPECT_EQ(pass.console.screen().cursorColumn(), 1) << c.line;
  }
}

TEST(ScanLineNumbers, ProgressIsWrittenOverItselfAndEmptyInputHasNoLines) {
  PassOne pass(testing::crlfLines({"1000 A", "20 B"}));
  scanLineNumbers(pass.run);
  // "Line: 20" covers only the start of "Line: 1000", so the last two zeros stay on the screen.
  EXPECT_EQ(pass.console.screen().rowText(1), "Line: 2000");
  EXPECT_EQ(pass.run.lastLineIndex, 1);

  PassOne empty("");
  scanLineNumbers(empty.run);
  EXPECT_EQ(empty.run.lastLineIndex, -1);
  EXPECT_EQ(empty.console.screen().rowText(1), "");
}

TEST(ScanLineNumbers, TakesAListingOutOfOrderAsTheLoaderDoes) {
  struct Case {
    std::initializer_list<std::string> file;
    bool numbered;
    std::vector<uint16_t> numbers;   // of the program's lines, in its order
    std::vector<int16_t> fileLines;  // where they stand in the file; none: the file's order
  };
  const Case cases[] = {
      {{"10 A", "30 B", "20 C"}, true, {10, 20, 30}, {0, 2, 1}},
      {{"10 A", "20 B", "10 C"}, true, {10, 20}, {2, 1}},
      {{"10 A", "10 B"}, true, {10}, {1}},
      {{"90 A", "", "5 B", "   ", "7 C"}, true, {5, 7, 90}, {2, 4, 0}},
      {{"20 A", "065529 B", "10 C"}, true, {10, 20, 65529}, {2, 0, 1}},
      // In order already: the file's own lines, blank ones too.
      {{"10 A", "", "20 B", ""}, true, {10, 0, 20, 0}, {}},
      // A line without a number, or with one the interpreter does not take: the file's order.
      {{"10 A", "PRINT", "5 B"}, false, {10, 0, 5}, {}},
      {{"20 A", "65530 B", "10 C"}, false, {20, 65530, 10}, {}},
      {{"20 A", "\t5 B"}, false, {20, 0}, {}},
  };
  for (const auto& c : cases) {
    PassOne pass(testing::crlfLines(c.file));
    scanLineNumbers(pass.run);
    const RunState& run = pass.run;
    std::string first = *c.file.begin();
    EXPECT_EQ(run.numberedProgram, c.numbered) << first;
    EXPECT_EQ(std::vector<uint16_t>(run.lineNumbers.begin(),
                                    run.lineNumbers.begin() + run.lastLineIndex + 1),
              c.numbers)
        << first;
    EXPECT_EQ(run.fileLineOf, c.fileLines) << first;
    // Entries can repeat, as the 0 of blank lines does, so the lookup is compared with the first
    // place the number stands at.
    for (uint16_t number : c.numbers) {
      auto at = std::find(c.numbers.begin(), c.numbers.end(), number) - c.numbers.begin();
      EXPECT_EQ(findLineIndex(run, number), static_cast<int>(at)) << first << ' ' << number;
    }
  }
}

TEST(FindLineIndex, FindsTheFirstLineCarryingANumber) {
  // The line without a number keeps this listing in the file's order, so both lines numbered 20
  // stay and the first one is found.
  PassOne pass(testing::crlfLines({"PRINT", "20 A", "10 B", "20 C", "0 D"}));
  scanLineNumbers(pass.run);
  EXPECT_EQ(findLineIndex(pass.run, 20), 1);
  EXPECT_EQ(findLineIndex(pass.run, 10), 2);
  EXPECT_EQ(findLineIndex(pass.run, 0), 0);  // the line without a number
  EXPECT_EQ(findLineIndex(pass.run, 30), std::nullopt);
}

std::string numberedLines(int count) {
  std::string program;
  for (int i = 1; i <= count; ++i) program += std::to_string(i) + " REM\r\n";
  return program;
}

TEST(ScanLineNumbers, TakesEightThousandLinesAndStopsAtTheNext) {
  PassOne full(numberedLines(8000));
  scanLineNumbers(full.run);
  EXPECT_EQ(full.run.lastLineIndex, 7999);

  // One more line stands behind the 8001st, so the stop comes from the count and not from the end
  // of the input.
  PassOne tooMany(numberedLines(8001) + "8002 NEVER READ\r\n");
  try {
    scanLineNumbers(tooMany.run);
    FAIL() << "no stop";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitStopped);
  }
  // The line beyond the limit is still stored, so lineNumbers needs room for 8001 entries.
  EXPECT_EQ(tooMany.run.lineNumbers[8000], 8001);  // recorded before the stop
  EXPECT_FALSE(isOpen(tooMany.files, kInputFile));
  EXPECT_EQ(tooMany.console.screen().rowText(1),
            "Input file too large (more than 8000 lines): Aborting process");
  EXPECT_EQ(tooMany.console.screen().cell(1, 1).colour, 12);
}

}  // namespace
}  // namespace tolvane
