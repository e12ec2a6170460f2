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
    expected.insert(expected.end(), colons - 1, "\t\t");
    expected.push_back("\t\tx");
    expected.insert(expected.end(), {"\tnext", ""});
    expected.insert(expected.end(), colons, "\t");
    expected.push_back("\ty");
    std::string want;
    for (const auto& line : expected) want += line + "\r\n";
    EXPECT_EQ(outputOf({"10 FOR I=1 TO 2" + run + "X" + run, "20 NEXT", "30 " + run + "Y"}), want)
        << colons;
  }
}

TEST(ConvertLine, ClosersAndLabelsKeepTheirOwnBlankLines) {
  EXPECT_EQ(outputOf({"10 FOR I=1 TO 2: NEXT", "20 WHILE X: WEND", "30 GOTO 20"}),
            testing::crlfLines({"", "\tfor i=1 to 2", "\tnext", "", "", "L1:", "", "\twhile x",
                                "\twend", "", "\tgoto L1"}));
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

std::vector<std::string> transcriptRowsFrom(const std::string& transcript,
                                            const std::string& first) {
  std::vector<std::string> rows;
  size_t start = transcript.find(first);
  std::stringstream in(transcript.substr(start == std::string::npos ? 0 : start));
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(ConvertLine, DisplayModeEchoesInputAndOutputLines) {
  auto result = testing::runInMemory(
      "in out/d",
      {{"IN.BAS", testing::crlfLines({"10 FOR I=1 TO 2: PRINT I: NEXT I ' loop", "20 GOTO 10"})}});
  EXPECT_EQ(result.status, 0);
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
  EXPECT_EQ(ended.status, 0);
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
  for (int i = 1; i <= 40; ++i)
    program += std::to_string(i * 10) + " PRINT " + std::to_string(i) + "\r\n";
  dir.write("IN.BAS", program);
  PtyRun::Options options;
  options.rows = 43;
  options.typedAhead = " ";  // waiting in the keyboard buffer when the first line has been written
  PtyRun run(dir.path(), {"in", "out/d"}, options);

  ASSERT_TRUE(run.waitUntil([](const std::string& out) { return showsRow(out, "10 PRINT 1"); }));
  // Paused behind the first line: no second line comes, and no file is made, while a key other
  // than the space is pressed. (The absence can only be shown over a stretch of time.)
  run.type("x");
  EXPECT_FALSE(
      run.waitUntil([](const std::string& out) { return showsRow(out, "20 PRINT 2"); }, 700));
  EXPECT_TRUE(showsRow(run.output(), "Lines left: 40 10 PRINT 1"));
  EXPECT_FALSE(dir.exists("out.bas"));

  run.type(" ");
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(showsRow(run.output(), "Processing finished OK!"));
  EXPECT_TRUE(dir.exists("out.bas"));
}

}  // namespace
}  // namespace tolvane
