// Pass 3 line by line: label lines, tails, statements, the display-mode echo and its pause.
#include "rewrite/line_conversion.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/memory_run.h"
#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

// Runs the converter in memory on an input file holding these lines and hands back the text of the
// new file. The status is checked with EXPECT because a fatal ASSERT can only stand in a function
// returning void. A failed run therefore still returns, and the caller's comparison fails as well,
// after the transcript has been printed.
std::string outputOf(std::initializer_list<std::string> program) {
  auto result = testing::runInMemory("in out", {{"IN.BAS", testing::crlfLines(program)}});
  EXPECT_EQ(result.status, 0) << result.transcript;
  return result.files["OUT.BAS"];
}

TEST(ConvertLine, WritesTheExampleProgramLineForLine) {
  std::string output = outputOf({
      "10 IF A THEN 100 ELSE PRINT 1: GOTO 20",
      "20 FOR I=1 TO 3: PRINT I: NEXT I",
      "30 REM hello",
      "40 PRINT \"A:B\": X=1 ' note",
      "50 IF A THEN IF B THEN C ELSE D ELSE E",
      "100 END",
  });
  EXPECT_EQ(output, testing::crlfLines({
                        "",
                        "\tif a then",
                        "\t\tgoto L2",
                        "\telse",
                        "\t\tprint 1",
                        "\t\tgoto L1",
                        "\tend if",
                        "",
                        "",
                        "L1:",
                        "",
                        "\tfor i=1 to 3",
                        "\t\tprint i",
                        "\tnext i",
                        "",
                        "\tREM hello",
                        "\t' note",
                        "\tprint \"A:B\"",
                        "\tx=1",
                        "",
                        "\tif a then",
                        "",
                        "\t\tif b then",
                        "\t\t\tc",
                        "\t\telse",
                        "\t\t\td",
                        "\t\tend if",
                        "",
                        "\telse",
                        "\t\te",
                        "\tend if",
                        "",
                        "",
                        "L2:",
                        "\tend",
                    }));
}

TEST(ConvertLine, EmptyStatementsNumbersOnlyAndLevelsBelowZero) {
  EXPECT_EQ(outputOf({"10 A:: B", "20", "30 GOTO 20"}),
            testing::crlfLines({"\ta", "\t", "\tb", "", "L1:", "\tgoto L1"}));
  // More closers than openers: the level goes on counting below zero, and lines there stand in
  // column 1; later openers bring it back up.
  EXPECT_EQ(outputOf({"10 NEXT: NEXT: NEXT", "20 REM low", "30 FOR I=1 TO 2: FOR J=1 TO 2",
                      "40 X=1: FOR K=1 TO 2: Y=2"}),
            testing::crlfLines({"next", "", "next", "", "next", "", "REM low", "", "for i=1 to 2",
                                "", "for j=1 to 2", "x=1", "", "for k=1 to 2", "\ty=2"}));
}

TEST(ConvertLine, EveryColonOfALongRunGivesALineOfTheIndent) {
  // Runs shorter and longer than the blocks they are measured in, between statements and at
  // the start of a line (the preparation drops those at its end).
  for (size_t colons : {2, 15, 16, 17, 33}) {
    std::string run(colons, ':');
    std::vector<std::string> expected = {"", "\tfor i=1 to 2"};
    // Between two statements n colons enclose n - 1 empty ones: FOR I=1 TO 2::X gives a single
    // line of two TABs before x. The count is unsigned, so a run of 0 in the list above would wrap
    // around here.
    expected.insert(expected.end(), colons - 1, "\t\t");
    expected.push_back("\t\tx");
    expected.insert(expected.end(), {"\tnext", ""});
    // At the start of a line nothing stands before the first colon, so n colons give n empty
    // statements: ::Y gives two lines of one TAB and then y.
    expected.insert(expected.end(), colons, "\t");
    expected.push_back("\ty");
    std::string want;
    for (const auto& line : expected) want += line + "\r\n";
    EXPECT_EQ(outputOf({"10 FOR I=1 TO 2" + run + "X" + run, "20 NEXT", "30 " + run + "Y"}), want)
        << colons;
  }
}

// Blank lines from different causes are not merged. The one behind next and the one before L1 both
// stay, and while gets its own below the label. Between wend and goto there is just the closer's.
TEST(ConvertLine, ClosersAndLabelsKeepTheirOwnBlankLines) {
  EXPECT_EQ(outputOf({"10 FOR I=1 TO 2: NEXT", "20 WHILE X: WEND", "30 GOTO 20"}),
            testing::crlfLines({"", "\tfor i=1 to 2", "\tnext", "", "", "L1:", "", "\twhile x",
                                "\twend", "", "\tgoto L1"}));
}

// Lines whose plain reading once changed what the program does, each with the new file that
// keeps it; plain and in display mode alike.
TEST(ConvertLine, KeepsWhatTheInterpreterDoes) {
  // The reason is printed when a case fails. Program and expected text are kept as lines without
  // their ends, which the loop below adds.
  struct Case {
    const char* why;
    std::vector<std::string> program;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a DATA statement ends at its first colon outside a literal",
       {"10 READ A: DATA 5: PRINT \"A is\";A"},
       {"\tDATA 5", "\tread a", "\tprint \"A is\";a"}},
      {"the code behind a DATA statement has its references",
       {"20 DATA \"x:y\", 5: GOTO 40", "30 DATA 1: IF A THEN 40 ELSE 20: DATA 2", "40 END"},
       {"", "L1:", "\tDATA \"x:y\", 5", "\tgoto L2", "\tDATA 1", "\tDATA 2", "", "\tif a then",
        "\t\tgoto L2", "\telse", "\t\tgoto L1", "\tend if", "", "", "L2:", "\tend"}},
      {"rem and data right behind a letter stand inside a name",
       {"10 PREMIUM=5: PRINT PREMIUM", "20 MYDATA=3", "30 GOTO 100REM", "100 X=1 REMARK: Y"},
       {"\tpremium=5", "\tprint premium", "\tmydata=3", "\tREM", "\tgoto L1", "",
        "L1:", "\tREMARK: Y", "\tx=1"}},
      {"IF and THEN as words",
       {"20 IF(A=1)THEN PRINT \"a\":PRINT \"b\"", "30 IF A THEN20"},
       {"", "L1:", "", "\tif(a=1)then", "\t\tprint \"a\"", "\t\tprint \"b\"", "\tend if", "", "",
        "\tif a then", "\t\tgoto L1", "\tend if", ""}},
      {"ELSE as a word",
       {"20 IF A=1 THEN PRINT \"t\" ELSE:PRINT \"e\""},
       {"", "\tif a=1 then", "\t\tprint \"t\"", "\telse", "\t\t", "\t\tprint \"e\"", "\tend if",
        ""}},
      {"IF ... GOTO is IF ... THEN GOTO",
       {"20 IF A GOTO 100: PRINT \"rest\"", "100 END"},
       {"", "\tif a then", "\t\tgoto L1", "\t\tprint \"rest\"", "\tend if", "", "",
        "L1:", "\tend"}},
      {"TABs in literals, DATA items and remarks",
       {"10 PRINT \"a\tb\";\tX", "20 DATA a\tb", "30 REM \tx"},
       {"\tprint \"a\tb\"; x", "\tDATA a\tb", "\tREM \tx"}},
      {"blanks in a literal open at the line's end", {"10 PRINT \"ab   "}, {"\tprint \"ab   "}},
      {"RUN and a number is a reference",
       {"20 RUN 40", "30 RUN: RUN \"FILE\"", "40 END"},
       {"\trun L1", "\trun", "\trun \"FILE\"", "", "L1:", "\tend"}},
      {"a reference in a remark is no reference",
       {"10 REM GOTO 500 SHOWS THE MENU", "20 GOSUB 30 ' GOTO 20", "30 RETURN"},
       {"\tREM GOTO 500 SHOWS THE MENU", "\t' GOTO 20", "\tgosub L1", "", "L1:", "\treturn"}},
      {"an IF with nothing behind THEN does nothing",
       {"20 IF X THEN", "30 IF X THEN REM", "40 IF X THEN :", "50 END"},
       {"", "\tif x then", "\t\t", "\tend if", "", "\tREM", "", "\tif x then", "\t\t", "\tend if",
        "", "", "\tif x then", "\t\t", "\tend if", "", "\tend"}},
      {"the lines of a listing stand in number order, the later of one number",
       {"10 PRINT 1", "90 GOTO 130", "130 PRINT 2", "15 PRINT 3", "", "130 PRINT 4"},
       {"\tprint 1", "\tprint 3", "\tgoto L1", "", "L1:", "\tprint 4"}},
      {"a listing out of order is joined as read",
       {"20 GO TO 10", "10 PRINT \"GO TO\"", "5 GO SUB 10"},
       {"\tgosub L1", "", "L1:", "\tprint \"GO TO\"", "\tgoto L1"}},
      {"a file with a line without a number keeps its order",
       {"10 PRINT 1", "90 GOTO 130", "130 PRINT 2", "15 PRINT 3", "PRINT 5", "130 PRINT 4",
        "20 IF X THEN", "END IF"},
       {"\tprint 1", "\tgoto L1", "", "L1:", "\tprint 2", "\tprint 3", "\tprint 5", "\tprint 4", "",
        "\tif x then", "\tend if", ""}},
  };
  for (const auto& c : cases) {
    std::string program;
    for (const auto& line : c.program) program += line + "\r\n";
    std::string expected;
    for (const auto& line : c.expected) expected += line + "\r\n";
    // Display mode may change only what is shown, so both forms must give the same file. Its keys
    // are a space that pauses, an x that is ignored and a space that goes on.
    for (const char* tail : {"in out", "in out/d"}) {
      auto result = testing::runInMemory(tail, {{"IN.BAS", program}}, " x ");
      EXPECT_EQ(result.status, 0) << c.why << ", " << tail << '\n' << result.transcript;
      EXPECT_EQ(result.files["OUT.BAS"], expected) << c.why << ", " << tail;
    }
  }
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Splits the transcript into rows, beginning at the first match itself, so anything before it on
// the same row is cut off. If the text is not found, all rows are returned and the failing
// comparison shows the whole transcript.
std::vector<std::string> transcriptRowsFrom(const std::string& transcript,
                                            const std::string& first) {
  std::vector<std::string> rows;
  size_t start = transcript.find(first);
  std::stringstream in(transcript.substr(start == std::string::npos ? 0 : start));
  // getline gives no extra row for a final newline, so an empty string at the end of an expected
  // list stands for a real blank row.
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(ConvertLine, DisplayModeEchoesInputAndOutputLines) {
  auto result = testing::runInMemory(
      "in out/d",
      {{"IN.BAS", testing::crlfLines({"10 FOR I=1 TO 2: PRINT I: NEXT I ' loop", "20 GOTO 10"})}});
  EXPECT_EQ(result.status, 0);
  // The screen shows each TAB of the indent as two blanks, while the file checked below keeps the
  // TABs. The count includes the line being echoed, so it starts at 2 for two lines; on later rows
  // it stands alone, under the first one.
  EXPECT_EQ(transcriptRowsFrom(result.transcript, "Lines left:"),
            (std::vector<std::string>{"Lines left: 2 10 FOR I=1 TO 2: PRINT I: NEXT I ' loop", "",
                                      "L1:", "  ' loop", "", "  for i=1 to 2", "    print i",
                                      "  next i", "", "            1 20 GOTO 10", "  goto L1", "",
                                      "          Processing finished OK!", ""}));
  EXPECT_EQ(result.files["OUT.BAS"],
            testing::crlfLines({"", "L1:", "\t' loop", "", "\tfor i=1 to 2", "\t\tprint i",
                                "\tnext i", "", "\tgoto L1"}));
}

TEST(ConvertLine, DisplayModePausesOnTheSpaceBar) {
  // A space before the first line's pause, other keys, then the space that ends it.
  auto paused =
      testing::runInMemory("in out/d", {{"IN.BAS", testing::crlfLines({"10 END"})}}, " xy z");
  EXPECT_EQ(paused.status, 0);
  // Input that ends during a pause ends the pause too.
  auto ended = testing::runInMemory("in out/d", {{"IN.BAS", testing::crlfLines({"10 END"})}}, " ");
  // With the input at its end no second space can come, so a pause that waited only for that key
  // would never return.
  EXPECT_EQ(ended.status, 0);
  // The pause ended by the end of input must not cut the conversion short: the file is still
  // complete.
  EXPECT_EQ(ended.files["OUT.BAS"], "\tend\r\n");
}

}  // namespace
}  // namespace tolvane

// The space bar pauses a display-mode run on a real terminal until it is pressed again.
namespace tolvane {
namespace {

using testing::PtyRun;
using testing::TempDir;
using testing::VtScreen;

// Plays the output into an empty 43 by 80 screen and looks at the rows left standing, not at the
// raw bytes. Text that was overwritten or has scrolled away is not found, nor is text that wraps
// onto a second row. Since each call starts with a new screen, it needs the output from the very
// beginning.
bool showsRow(const std::string& output, const std::string& text) {
  VtScreen vt(43, 80);
  vt.feed(output);
  for (int r = 1; r <= 43; ++r)
    if (vt.row(r).find(text) != std::string::npos) return true;
  return false;
}

TEST(DisplayPause, SpaceStopsTheCountdownUntilASecondSpace) {
  TempDir dir;
  std::string program;
  // Forty lines, 10 to 400, leave plenty to process behind the first, so a pause that failed to
  // hold would show further rows.
  for (int i = 1; i <= 40; ++i)
    program += std::to_string(i * 10) + " PRINT " + std::to_string(i) + "\r\n";
  dir.write("IN.BAS", program);
  PtyRun::Options options;
  // Must match the height of the screen in showsRow, or the rows would be replayed on a terminal
  // of another size.
  options.rows = 43;
  options.typedAhead = " ";  // waiting in the keyboard buffer when the first line has been written
  PtyRun run(dir.path(), {"in", "out/d"}, options);

  // Fatal, because the checks for missing rows below would prove nothing if the first line had
  // never been shown.
  ASSERT_TRUE(run.waitUntil([](const std::string& out) { return showsRow(out, "10 PRINT 1"); }));
  // Paused behind the first line: no second line comes, and no file is made, while a key other
  // than the space is pressed. (The absence can only be shown over a stretch of time.)
  run.type("x");
  // False is the passing answer here: the wait has to run to its limit without the second line
  // turning up.
  EXPECT_FALSE(
      run.waitUntil([](const std::string& out) { return showsRow(out, "20 PRINT 2"); }, 700));
  EXPECT_TRUE(showsRow(run.output(), "Lines left: 40 10 PRINT 1"));
  // On disk the new file takes its name in the case of the argument, out.bas, unlike the OUT.BAS
  // of the runs in memory.
  EXPECT_FALSE(dir.exists("out.bas"));

  run.type(" ");
  // Waiting for the exit comes first, so that the last screen and the finished file are there to
  // be checked.
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(showsRow(run.output(), "Processing finished OK!"));
  EXPECT_TRUE(dir.exists("out.bas"));
}

}  // namespace
}  // namespace tolvane

// Whole programs through the binary: what each line does in the interpreter, the new file does.
namespace tolvane {
namespace {

using testing::runBinary;
using testing::TempDir;

TEST(WholePrograms, KeepWhatTheyDoInTheInterpreter) {
  TempDir dir;
  dir.write("PROG.BAS",
            "10 REM GOTO 900 SHOWS THE MENU\r\n"
            "20 READ A: DATA 5: PRINT \"A is\";A\r\n"
            "30 PREMIUM=5: IF(A=5)THEN PRINT \"a\":PRINT \"b\"\r\n"
            "40 IF A=1 THEN PRINT \"t\" ELSE:PRINT \"e\"\r\n"
            "50 IF A GOTO 70: PRINT \"rest\"\r\n"
            "60 END\r\n"
            "70 PRINT PREMIUM\r\n"
            "35 PRINT \"typed at the end\"\r\n"
            "60 GOTO 30\r\n");
  auto run = runBinary(dir.path(), {"prog", "new"});
  EXPECT_EQ(run.status, 0) << run.output;
  // Nine lines are written but two share the number 60, which leaves eight. The newline in the
  // searched text keeps a longer number such as 80 from matching.
  EXPECT_NE(run.output.find("Number of lines: 8\n"), std::string::npos) << run.output;
  EXPECT_EQ(dir.read("new.bas"), testing::crlfLines({
                                     "\tREM GOTO 900 SHOWS THE MENU",
                                     "\tDATA 5",
                                     "\tread a",
                                     "\tprint \"A is\";a",
                                     "",
                                     "L1:",
                                     "\tpremium=5",
                                     "",
                                     "\tif(a=5)then",
                                     "\t\tprint \"a\"",
                                     "\t\tprint \"b\"",
                                     "\tend if",
                                     "",
                                     "\tprint \"typed at the end\"",
                                     "",
                                     "\tif a=1 then",
                                     "\t\tprint \"t\"",
                                     "\telse",
                                     "\t\t",
                                     "\t\tprint \"e\"",
                                     "\tend if",
                                     "",
                                     "",
                                     "\tif a then",
                                     "\t\tgoto L2",
                                     "\t\tprint \"rest\"",
                                     "\tend if",
                                     "",
                                     "\tgoto L1",
                                     "",
                                     "L2:",
                                     "\tprint premium",
                                 }));
}

// The colon inside the literal does not end the DATA statement, the one behind 5 does, so GOTO 40
// is code and gets checked. The item 5 is no reference, and neither is the second RUN, which has
// no number.
TEST(WholePrograms, ReferencesBehindDataAndRunAreChecked) {
  TempDir dir;
  dir.write("BAD.BAS", "10 DATA \"a:b\",5: GOTO 40\r\n20 RUN 50: RUN\r\n30 REM GOTO 60\r\n");
  auto run = runBinary(dir.path(), {"bad", "out"});
  EXPECT_EQ(run.status, 1) << run.output;
  // The message quotes the line in its checked form: lower case, with the literal shrunk to <>.
  EXPECT_NE(run.output.find("Undefined line number (40) in goto:\n10 data <>,5: goto 40\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Undefined line number (50) in run:\n20 run 50: run\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("(60)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" 2 error(s) found, aborting conversion."), std::string::npos)
      << run.output;
  // Errors stop the run before any output file is made.
  EXPECT_FALSE(dir.exists("out.bas"));
}

}  // namespace
}  // namespace tolvane
