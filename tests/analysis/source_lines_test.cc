/*
 * Checks that GO TO and GO SUB written as two words are joined before anything else looks at a
 * line. joinGoWords is tested on single lines, then readSourceLine on a whole file in each of the
 * three passes, and at last the built program is run on files in a temporary directory. The passes
 * have to see the same text, because positions found in one are used in another.
 */
#include "analysis/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_run_state.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runBinary;
using testing::TempDir;

TEST(JoinGoWords, ReadsGoToAndGoSubAsTheLoaderDoes) {
  struct Case {
    const char* line;
    const char* read;
  };
  // Only the spaces between the two words go, and the letters keep their case: "Go   Sub 5"
  // becomes "GoSub 5". A tab between them does not join. A digit, letter or period before GO makes
  // it part of a name, except for the line number in "10GO TO 30".
  const Case cases[] = {
      {"10 GO TO 120", "10 GOTO 120"},
      {"10 GO  TO 30", "10 GOTO 30"},
      {"20 go sub 20", "20 gosub 20"},
      {"20 Go   Sub 5", "20 GoSub 5"},
      {"10GO TO 30", "10GOTO 30"},
      {"30 ON X GO TO 1,2", "30 ON X GOTO 1,2"},
      {"40 IF A THEN GO TO 10", "40 IF A THEN GOTO 10"},
      {"50 PRINT \"GO TO\": go  to 5 ' GO TO 7", "50 PRINT \"GO TO\": goto 5 ' GO TO 7"},
      {"60 GO TO 1: GO SUB 2", "60 GOTO 1: GOSUB 2"},
      {"70 IF X THEN GO TO 1 ELSE GO SUB 2", "70 IF X THEN GOTO 1 ELSE GOSUB 2"},
      {"80 PRINT \"A\"GO TO 5", "80 PRINT \"A\"GOTO 5"},
      // Code again: behind the colon that ends a DATA statement, and "rem" inside a name.
      {"90 DATA 1,\"a:b\": GO TO 5", "90 DATA 1,\"a:b\": GOTO 5"},
      {"10 PREMIUM=1: GO TO 5", "10 PREMIUM=1: GOTO 5"},
      // Stay as they are: not the start of a word, no TO or SUB, inside a literal or the tail.
      {"10 XGO TO 5", "10 XGO TO 5"},
      {"10 A1GO TO 5", "10 A1GO TO 5"},
      {"10 X.GO TO 5", "10 X.GO TO 5"},
      {"10 A$=\"GO TO 5\"", "10 A$=\"GO TO 5\""},
      {"10 GO=5: PRINT GO", "10 GO=5: PRINT GO"},
      {"10 REM GO TO 10", "10 REM GO TO 10"},
      {"10 X=1 REMARK GO TO 5", "10 X=1 REMARK GO TO 5"},
      {"10 DATA GO TO 5", "10 DATA GO TO 5"},
      {"10 GOTO 5", "10 GOTO 5"},
      {"10 GO\tTO 5", "10 GO\tTO 5"},
      {"10 GO", "10 GO"},
      {"10 GO ", "10 GO "},
      {"10 GOGO TO 5", "10 GOGO TO 5"},
      {"10 PRINT \"open GO TO 5", "10 PRINT \"open GO TO 5"},
      {"", ""},
  };
  for (const auto& c : cases) {
    Text line = c.line;
    joinGoWords(line);
    EXPECT_EQ(line, c.read) << c.line;
  }
}

TEST(ReadSourceLine, EveryPassReadsTheLineJoinedAsItWouldBe) {
  // "GO TO" and near misses at every offset across eight-byte steps, in every line.
  std::string file;
  std::vector<Text> joined;
  for (const char* word :
       {"GO TO 5", "go sub 5", "gO tO 5", "GO", "GO ", "GOTO 5", "XGO TO 5", "G O"})
    for (int offset = 0; offset < 20; ++offset) {
      // The word starts at byte 2 for offset 0 and at byte 22 for offset 19, which covers each
      // position within an eight-byte step. From offset 1 on, an A stands directly before it.
      Text line = std::to_string(offset) + " " + Text(static_cast<size_t>(offset), 'A') + word;
      file += line + "\r\n";
      // The line goes into the file before this call, which changes it in place; the joined form
      // is what reading has to return.
      joinGoWords(line);
      joined.push_back(line);
    }
  testing::MemoryRunState state;
  RunState& run = state.run;
  state.fs.files["IN.BAS"] = file;
  for (int pass : {1, 2, 3}) {
    // readSourceLine gets the pass and the line index through the run state, so both are set
    // before it is called.
    run.pass = pass;
    run.files.openInput(Text("IN.BAS"), kInputFile);
    Text room;
    for (run.lineIndex = 0; run.lineIndex < static_cast<int>(joined.size()); ++run.lineIndex)
      ASSERT_EQ(readSourceLine(run, room), joined[static_cast<size_t>(run.lineIndex)])
          << "pass " << pass << ", line " << run.lineIndex;
    run.files.closeFile(kInputFile);
  }
}

TEST(JoinGoWords, AReferenceBehindAJoinedWordIsCheckedAndRewritten) {
  TempDir dir;
  dir.write("PROG.BAS",
            "10 GO SUB 100\r\n20 IF A THEN GO TO 10\r\n30 GO TO 40: REM GO TO 7\r\n"
            "40 END\r\n100 PRINT \"GO TO\": RETURN\r\n");
  auto run = runBinary(dir.path(), {"prog", "new"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(dir.read("new.bas"),
            "\r\nL1:\r\n\tgosub L3\r\n\r\n\tif a then\r\n\t\tgoto L1\r\n\tend if\r\n\r\n"
            "\tREM GO TO 7\r\n\tgoto L2\r\n\r\nL2:\r\n\tend\r\n\r\nL3:\r\n\tprint \"GO TO\"\r\n"
            "\treturn\r\n");

  // The display mode echoes the line as read.
  auto shown = runBinary(dir.path(), {"prog", "shown", "/d"});
  // The echo must not change the result, so both output files are compared.
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.output.find("10 GOSUB 100\n"), std::string::npos) << shown.output;
  EXPECT_EQ(dir.read("shown.bas"), dir.read("new.bas"));

  // A joined reference to a missing line is reported, as the line reads now.
  dir.write("BAD.BAS", "10 GO TO 20\r\n");
  // The report shows the line joined and in lower case, the run ends with status 1, and no output
  // file is left behind.
  auto bad = runBinary(dir.path(), {"bad", "out"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find("\n10 goto 20\n"), std::string::npos) << bad.output;
  EXPECT_FALSE(dir.exists("out.bas"));
}

}  // namespace
}  // namespace tolvane
