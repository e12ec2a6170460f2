#include "rewrite/statement_layout.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/memory_run.h"

namespace tolvane {
namespace {

TEST(ClassifyStatement, MatchesTheBlockKeywordLists) {
  struct Case { const char* statement; bool opener, closer; };
  const Case cases[] = {
      {"for i=1 to 3", true, false},  {"format", false, false},
      {"next", false, true},          {"next i", false, true},
      {"nextval = 1", false, false},  {"else", true, true},
      {"elseif x then", true, true},  {"do", true, false},
      {"do while x", true, false},    {"double = 1", false, false},
      {"loop", false, true},          {"loop until x", false, true},
      {"while x", true, false},       {"wend", false, true},
      {"def fnx(a)", true, false},    {"def fnarea(r) = 3.14 * r * r", false, false},
      {"def fn", true, false},        {"def type point", true, false},
      {"end def", false, true},       {"type point", false, false},
      {"end type", false, true},      {"sub total", true, false},
      {"function f(x)", true, false}, {"subtotal = 1", false, false},
      {"end sub", false, true},       {"end function", false, true},
      {"end", false, false},          {"endif", false, false},
      {"end  if", false, false},      {"if x goto L1", true, false},
      {"", false, false},             {"if", true, false},
      {"end i", false, false},        {"print \"for \"", false, false},
  };
  for (const auto& c : cases) {
    StatementKind kind = classifyStatement(c.statement);
    EXPECT_EQ(kind.opener, c.opener) << c.statement;
    EXPECT_EQ(kind.closer, c.closer) << c.statement;
  }
}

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

TEST(ConvertLine, ClosersAndLabelsKeepTheirOwnBlankLines) {
  EXPECT_EQ(outputOf({"10 FOR I=1 TO 2: NEXT", "20 WHILE X: WEND", "30 GOTO 20"}),
            testing::crlfLines({"", "\tfor i=1 to 2", "\tnext", "", "", "L1:", "", "\twhile x",
                                "\twend", "", "\tgoto L1"}));
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

std::vector<std::string> transcriptRowsFrom(const std::string& transcript, const std::string& first) {
  std::vector<std::string> rows;
  size_t start = transcript.find(first);
  std::stringstream in(transcript.substr(start == std::string::npos ? 0 : start));
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(ConvertLine, DisplayModeEchoesInputAndOutputLines) {
  auto result = testing::runInMemory(
      "in out/d", {{"IN.BAS", testing::crlfLines({"10 FOR I=1 TO 2: PRINT I: NEXT I ' loop",
                                                  "20 GOTO 10"})}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(transcriptRowsFrom(result.transcript, "Lines left:"),
            (std::vector<std::string>{"Lines left: 2 10 FOR I=1 TO 2: PRINT I: NEXT I ' loop",
                                      "",
                                      "L1:",
                                      "  ' loop",
                                      "",
                                      "  for i=1 to 2",
                                      "    print i",
                                      "  next i",
                                      "",
                                      "            1 20 GOTO 10",
                                      "  goto L1",
                                      "",
                                      "          Processing finished OK!",
                                      ""}));
  EXPECT_EQ(result.files["OUT.BAS"],
            testing::crlfLines({"", "L1:", "\t' loop", "", "\tfor i=1 to 2", "\t\tprint i",
                                "\tnext i", "", "\tgoto L1"}));
}

TEST(ConvertLine, DisplayModePausesOnTheSpaceBar) {
  // A space before the first line's pause, other keys, then the space that ends it.
  auto paused = testing::runInMemory("in out/d", {{"IN.BAS", testing::crlfLines({"10 END"})}},
                                     " xy z");
  EXPECT_EQ(paused.status, 0);
  // Input that ends during a pause ends the pause too.
  auto ended = testing::runInMemory("in out/d", {{"IN.BAS", testing::crlfLines({"10 END"})}}, " ");
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.files["OUT.BAS"], "\tend\r\n");
}

}  // namespace
}  // namespace tolvane
