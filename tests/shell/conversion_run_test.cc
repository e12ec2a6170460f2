// Whole runs of the real binary with standard output not a terminal: the transcript row by row,
// the exit status, and which files exist afterwards; and what a run leaves to its process.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "process/cleanup.h"
#include "support/child_run.h"
#include "support/memory_run.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runBinary;
using testing::TempDir;
using Rows = std::vector<std::string>;

// Stands in kBanner where rowsOf puts it in a real transcript, so the two agree whatever the
// second row says.
const char* const kAnyNotice = "<the notice>";

// Splits at line feeds. A line end at the very end adds no empty row, so the last row reads the
// same whether or not the run ended it; a prompt still waiting for its answer is a row as well.
Rows rowsOf(const std::string& transcript) {
  Rows rows;
  std::stringstream in(transcript);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  if (rows.size() > 1) rows[1] = kAnyNotice;  // the publisher's notice may say anything
  return rows;
}

// Lets a test build the expected transcript from the banner, its own rows and the rows of the
// passes, in that order.
Rows concat(std::initializer_list<Rows> parts) {
  Rows all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const Rows kBanner = {
    "Tolvane BASIC file conversion utility, version 2",
    kAnyNotice,
    "",
    "NB: The converted file will NOT be readable for the interpreter. Be sure to",
    "save the original version if you are not absolutely sure that you never will",
    "use the interpreter with this program anymore.",
    "",
};

// The rows of a run that finishes, from the empty row behind the banner or the prompts to the last
// one. No "Lines left" counter appears in them: a finished pass must have left its row blank.
// Tests of runs that stop in Pass 3 cut this list short, so they depend on its last rows.
Rows passes(int lines, int labels, int digits) {
  return {"",
          "Pass 1 -- Scanning line numbers",
          "",
          "Number of lines: " + std::to_string(lines),
          "",
          "Pass 2 -- Checking usage of line numbers",
          "",
          "          Calculating label numbers",
          "",
          "Pass 3 -- Creating new file with " + std::to_string(labels) + " label(s)",
          "          Each label has " + std::to_string(digits) + " digit(s).",
          "",
          "          Processing finished OK!",
          ""};
}

const Rows kCannotOpenInPassOne = {"", "Pass 1 -- Scanning line numbers", "",
                                   "          ERROR: Cannot open input file",
                                   "          Aborting conversion."};

const std::string kProgram = "10 GOTO 30\r\n20 PRINT\r\n30 END\r\n";
// The line numbers are gone and the code is in lower case behind a TAB. The label stands on a row
// of its own, with an empty row in front, and the reference to 30 reads L1.
const std::string kConverted = "\tgoto L1\r\n\tprint\r\n\r\nL1:\r\n\tend\r\n";

TEST(ConversionRun, FinishesWithoutPrompts) {
  TempDir dir;
  dir.write("IN.BAS", kProgram);
  auto run = runBinary(dir.path(), {"in", "out"});
  EXPECT_EQ(run.status, 0);
  Rows expected = concat({kBanner, passes(3, 1, 1)});
  // Seven rows of banner and fourteen of passes; this guards the expected table itself against a
  // row lost or added by mistake.
  EXPECT_EQ(expected.size(), 21u);
  EXPECT_EQ(rowsOf(run.output), expected);
  EXPECT_EQ(dir.read("out.bas"), kConverted);
  // The exact list of entries also shows that the run leaves no working file beside its output.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"IN.BAS", "out.bas"}));
  EXPECT_EQ(dir.read("IN.BAS"), kProgram);
  EXPECT_EQ(run.errors, "") << "nothing on standard error when the run finishes";
}

TEST(ConversionRun, AsksForBothNamesAndKeepsTheirCase) {
  TempDir dir;
  dir.write("prog.bas", kProgram);
  auto run = runBinary(dir.path(), {}, "prog.bas\nNew\n");
  EXPECT_EQ(run.status, 0);
  // The answers appear in the transcript behind their prompts, so each question and its answer
  // form one row. The input prompt is followed by two blanks and the output prompt by one.
  Rows expected = concat(
      {kBanner,
       {"Enter name of input file: [*.BAS]  prog.bas", "Enter name of output file: [*.BAS] New"},
       passes(3, 1, 1)});
  EXPECT_EQ(rowsOf(run.output), expected);
  // "New" holds an upper-case letter, so the extension added to it is ".BAS"; "prog.bas" has its
  // own and is found as typed.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"New.BAS", "prog.bas"}));
  EXPECT_EQ(dir.read("New.BAS"), kConverted);
}

TEST(ConversionRun, NamesFromTheCommandLineArriveUpperCased) {
  TempDir dir;
  dir.write("IN.X", kProgram);
  auto run = runBinary(dir.path(), {"in.x", "out.y"});
  EXPECT_EQ(run.status, 0) << run.output;
  // The upper-cased name finds IN.X; the new file gets the name as typed, with no ".BAS".
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"IN.X", "out.y"}));
  // With one argument only the output name is asked for, and the answer "out", all in lower case,
  // gets ".bas".
  auto typed = runBinary(dir.path(), {"in.x"}, "out\n");
  EXPECT_EQ(typed.status, 0) << typed.output;
  EXPECT_TRUE(dir.exists("out.bas"));
}

TEST(ConversionRun, ConvertsAnEmptyInput) {
  TempDir dir;
  dir.write("EMPTY.BAS", "");
  auto run = runBinary(dir.path(), {"empty", "out"});
  EXPECT_EQ(run.status, 0);
  // No line and no label, yet the digit count is still 1. The output must exist even though
  // nothing is written to it.
  EXPECT_EQ(rowsOf(run.output), concat({kBanner, passes(0, 0, 1)}));
  EXPECT_TRUE(dir.exists("out.bas"));
  EXPECT_EQ(dir.read("out.bas"), "");
}

TEST(ConversionRun, StopsWhenTheInputCannotBeOpened) {
  TempDir dir;
  auto missing = runBinary(dir.path(), {"missing", "out"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(rowsOf(missing.output), concat({kBanner, kCannotOpenInPassOne}));
  EXPECT_EQ(missing.errors,
            "tolvane: missing.bas: Cannot open input file: no such file or directory\n");

  // Only Enter at the prompt: the name ".BAS", which does not exist either.
  auto enterOnly = runBinary(dir.path(), {}, "\nout\n");
  EXPECT_EQ(enterOnly.status, 1);
  EXPECT_EQ(rowsOf(enterOnly.output),
            concat({kBanner,
                    {"Enter name of input file: [*.BAS]", "Enter name of output file: [*.BAS] out"},
                    kCannotOpenInPassOne}));
  EXPECT_EQ(enterOnly.errors,
            "tolvane: .bas: Cannot open input file: bad file name: nothing in front of the "
            "extension\n");
  EXPECT_TRUE(dir.entries().empty());
}

TEST(ConversionRun, StopsWhenTheOutputCannotBeCreated) {
  struct Case {
    std::vector<std::string> args;
    int lines;
    std::string errors;
  };
  // Both failures come only in Pass 3, once the first two passes have gone through. In the first
  // row the input on disk is SAME.BAS, and the output same.bas is still refused as the same file.
  const Case cases[] = {
      {{"same", "same"},
       3,
       "tolvane: same.bas: Cannot create output file: the same file as the input\n"},
      {{"same", "nodir/out"},
       3,
       "tolvane: nodir/out.bas: Cannot create output file: no such directory\n"}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("SAME.BAS", kProgram);
    auto run = runBinary(dir.path(), c.args);
    EXPECT_EQ(run.status, 1);
    // The message continues the Pass 3 heading's counter row.
    Rows expected = concat({kBanner, passes(c.lines, 1, 1)});
    // Drops "Processing finished OK!" and the empty row behind it. The last row left is then the
    // empty one under the Pass 3 heading, where the counter stands, and it is replaced by the
    // counter with the error text on the same row.
    expected.resize(expected.size() - 2);
    expected.back() =
        "Lines left: " + std::to_string(c.lines) + "           ERROR: Cannot create output file";
    expected.push_back("          Aborting conversion.");
    EXPECT_EQ(rowsOf(run.output), expected) << c.args[1];
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"SAME.BAS"});
    // The input must come through unchanged even when the output was given the same name.
    EXPECT_EQ(dir.read("SAME.BAS"), kProgram);
  }
}

// Each line prints its own number and refers to no other, so a run over it has no labels whatever
// the number of lines.
std::string numberedProgram(int lines) {
  std::string program;
  for (int i = 1; i <= lines; ++i)
    program += std::to_string(i) + " PRINT " + std::to_string(i) + "\r\n";
  return program;
}

TEST(ConversionRun, TakesEightThousandLinesButNotOneMore) {
  TempDir dir;
  // Exactly at the limit the run must finish; one line more is refused in Pass 1, where the
  // message takes the place of the "Number of lines" row.
  dir.write("BIG.BAS", numberedProgram(8000));
  auto accepted = runBinary(dir.path(), {"big", "out"});
  EXPECT_EQ(accepted.status, 0);
  EXPECT_EQ(rowsOf(accepted.output), concat({kBanner, passes(8000, 0, 1)}));

  dir.write("HUGE.BAS", numberedProgram(8001));
  dir.write("OLD.BAS", "older output\r\n");
  auto refused = runBinary(dir.path(), {"huge", "old"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(rowsOf(refused.output),
            concat({kBanner,
                    {"", "Pass 1 -- Scanning line numbers", "",
                     "Input file too large (more than 8000 lines): Aborting process"}}));
  EXPECT_EQ(refused.errors, "tolvane: huge.bas: Input file too large (more than 8000 lines)\n");
  // The refusal comes before the output is touched, so a file already under that name keeps its
  // content.
  EXPECT_EQ(dir.read("OLD.BAS"), "older output\r\n");
}

TEST(ConversionRun, ReportsUndefinedReferencesAndTouchesNoOutput) {
  TempDir dir;
  dir.write("REFS.BAS",
            "10 GOSUB 500\r\n20 IF A$=\"X\" THEN 0900\r\n30 ON X GOTO 500, 900\r\n40 GOTO 10\r\n");
  dir.write("OUT.BAS", std::string(10000, 'o'));
  auto run = runBinary(dir.path(), {"refs", "out"});
  EXPECT_EQ(run.status, 1);
  Rows expected =
      concat({kBanner,
              {"", "Pass 1 -- Scanning line numbers", "", "Number of lines: 4", "",
               "Pass 2 -- Checking usage of line numbers",
               "Lines left: 4 Undefined line number (500) in gosub:", "10 gosub 500",
               "            3 Undefined line number (0900) in then:", "20 if a$=<> then 0900",
               "            2 Undefined line number (500) in goto:", "30 on x goto 500, 900",
               "Undefined line number (900) in goto:", "30 on x goto 500, 900", "",
               " 4 error(s) found, aborting conversion."}});
  EXPECT_EQ(rowsOf(run.output), expected);
  EXPECT_EQ(run.errors, "tolvane: refs.bas: 4 error(s) found, aborting conversion.\n");
  // The old output is far longer than anything this run could write, so even a partial overwrite
  // or a truncation would show.
  EXPECT_EQ(dir.read("OUT.BAS"), std::string(10000, 'o'));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OUT.BAS", "REFS.BAS"}));

  // Two errors: the count row begins with a blank, the digit 2 and a blank.
  dir.write("TWO.BAS", "10 GOSUB 500\r\n20 IF A$=\"\" THEN 0900\r\n");
  auto two = runBinary(dir.path(), {"two", "new"});
  EXPECT_EQ(two.status, 1);
  EXPECT_EQ(rowsOf(two.output).back(), " 2 error(s) found, aborting conversion.");
  EXPECT_FALSE(dir.exists("NEW.BAS"));
}

TEST(ConversionRun, PromptIsShownBeforeItsAnswerAndEndedInputFails) {
  const struct {
    std::vector<std::string> args;
    std::string prompt;
    std::string where;
  } cases[] = {
      {{}, "Enter name of input file: [*.BAS]", " at the prompt for the input file"},
      {{"prog"}, "Enter name of output file: [*.BAS]", " at the prompt for the output file"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("PROG.BAS", kProgram);
    testing::BinaryOptions options;
    // With the input still open the binary has to wait at the prompt, so the prompt can only be
    // seen if it was written out before the wait.
    options.holdInputOpen = true;
    bool promptSeen = false;
    // The input ends only once the question stands in the transcript, without its line end.
    options.watch = [&](testing::RunningBinary& running) {
      // The length is tested first because the subtraction below is unsigned: with a transcript
      // shorter than the prompt it would wrap to a huge position. The flag keeps the input from
      // being closed a second time.
      if (promptSeen || running.output().size() < c.prompt.size()) return;
      if (running.output().compare(running.output().size() - c.prompt.size(), c.prompt.size(),
                                   c.prompt) != 0)
        return;
      promptSeen = true;
      running.closeInput();
    };
    auto run = runBinary(dir.path(), c.args, options);
    EXPECT_TRUE(promptSeen) << c.prompt;
    // An input that ends at a prompt gives status 2, unlike the 1 of a file that cannot be opened
    // or created.
    EXPECT_EQ(run.status, 2) << c.prompt;
    // The message starts a row of its own although the prompt's row was never ended by an answer.
    EXPECT_EQ(rowsOf(run.output),
              concat({kBanner, {c.prompt, "Input past end of file" + c.where}}));
    EXPECT_EQ(run.errors,
              "tolvane: Input past end of file" + c.where + ": the input ended at a prompt\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"PROG.BAS"});
  }
}

TEST(ConversionRun, BreakOrEndingSignalDuringAPassIsToldAndLeavesNoFile) {
  const struct {
    int signal;
    int status;
    std::string lastRow;
    // The status is 128 plus the signal's number, as 2 gives 130 for SIGINT. Only the break writes
    // to the transcript; for the others the last row stays the converted line, and standard error
    // alone tells of the signal, by number where it has no name.
    std::string errors;
  } cases[] = {
      {SIGINT, 130, "*Break*", "tolvane: *Break*\n"},
      {SIGTERM, 143, "  goto L1", "tolvane: ended by SIGTERM\n"},
      {SIGHUP, 129, "  goto L1", "tolvane: ended by SIGHUP\n"},
      {SIGUSR1, 128 + SIGUSR1, "  goto L1", "tolvane: ended by SIGUSR1\n"},
      {SIGRTMIN + 2, 128 + SIGRTMIN + 2, "  goto L1",
       "tolvane: ended by signal " + std::to_string(SIGRTMIN + 2) + "\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("PROG.BAS", kProgram);
    dir.write("OUT.BAS", "older\r\n");
    testing::BinaryOptions options;
    options.input = " ";  // the space bar: the run pauses after its first line
    options.holdInputOpen = true;
    bool sent = false;
    options.watch = [&](testing::RunningBinary& running) {
      // Waits for the first converted line, which display mode shows in Pass 3, so the signal
      // arrives while the output is being made.
      if (sent || running.output().find("goto L1") == std::string::npos) return;
      running.signal(c.signal);
      sent = true;
    };
    auto run = runBinary(dir.path(), {"prog", "out", "/d"}, options);
    EXPECT_TRUE(sent);
    EXPECT_EQ(run.status, c.status) << c.signal;
    Rows rows = rowsOf(run.output);
    // Stops the test here if the transcript is too short, since the break's row is looked up two
    // from the end below.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows.back(), c.lastRow) << c.signal;
    if (c.signal == SIGINT) {
      // The break is taken at the run's next step: behind the output line, or once the counter
      // stands in the row in hand, which is ended first.
      const std::string& before = rows[rows.size() - 2];
      // The second form is the counter after one of the three lines: twelve blanks and the 2 lines
      // left.
      EXPECT_TRUE(before == "  goto L1" || before == "            2") << before;
    }
    EXPECT_EQ(run.errors, c.errors) << c.signal;
    // The unfinished output must be gone and the older OUT.BAS still in place with its old
    // content.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OUT.BAS", "PROG.BAS"}));
    EXPECT_EQ(dir.read("OUT.BAS"), "older\r\n");
  }
}

// Ctrl+C is the run's to take only while the run lasts: after any end of it, Ctrl+C ends the
// process at once, with 130 unless an output of this run is in place (an earlier run's says
// nothing).
TEST(ConversionRun, EveryEndGivesCtrlCBackToTheProcess) {
  struct Case {
    const char* end;
    std::map<std::string, std::string> files;
    int status;
  };
  // One row for each way a run can end: done, input not opened, errors found in Pass 2, and a
  // failure that ends it with status 2.
  const Case cases[] = {
      {"finished", {{"IN.BAS", kProgram}}, 0},
      {"input cannot be opened", {}, 1},
      {"undefined line number", {{"IN.BAS", "10 GOTO 99\r\n"}}, 1},
      {"failure nothing caught", {{"IN.BAS", "10 REM" + std::string(40000, 'x') + "\r\n"}}, 2},
  };
  // An output marked as committed before the run must not change the status, so all eight
  // combinations expect 130.
  for (bool earlierCommitted : {false, true}) {
    for (const auto& c : cases) {
      // Runs in a child because the signal is meant to end the process; the parent then checks its
      // status and what it reported.
      auto result = testing::runInChild([&] {
        if (earlierCommitted) markOutputCommitted();
        int status = testing::runInMemory("in out", c.files).status;
        // A run that ended in another way than the row means would prove nothing, so this is
        // reported and fails the check for an empty report.
        if (status != c.status) return "the run ended with status " + std::to_string(status);
        installSignalCleanup();
        // The run is over by now, so the process should end inside this call; reaching the next
        // line is the failure.
        raise(SIGINT);
        // Spelled as std::string because both returns of the lambda must have the same type for it
        // to be deduced.
        return std::string("Ctrl+C was left to a run that is over");
      });
      EXPECT_EQ(result.report, "") << c.end << ", earlier commit " << earlierCommitted;
      EXPECT_EQ(result.status, 130) << c.end << ", earlier commit " << earlierCommitted;
    }
  }
}

TEST(ConversionRun, CountsDownWithoutLeavingAStaleDigit) {
  TempDir dir;
  // A thousand lines take the counter from four digits down to one. A digit left over from a wider
  // number would stand in a row that passes gives as empty, and the comparison would fail.
  dir.write("K.BAS", numberedProgram(1000));
  auto run = runBinary(dir.path(), {"k", "out"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(rowsOf(run.output), concat({kBanner, passes(1000, 0, 1)}));
}

}  // namespace
}  // namespace tolvane
