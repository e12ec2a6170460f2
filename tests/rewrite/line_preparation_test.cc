#include "rewrite/line_preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/plain_forms.h"

namespace tolvane {
namespace {

TEST(PrepareLine, SplitsCodeAnalysisCopyAndTail) {
  // In the analysis copy column, '~' stands for the mask byte.
  struct Case {
    const char* raw;
    const char* code;
    const char* scan;
    const char* tail;
    std::vector<std::string> dataTails = {};
  };
  const Case cases[] = {
      {"30 REM hello", "", "", "REM hello"},
      {"40 PRINT \"A:B\": X=1 ' note", "print \"A:B\": x=1", "print ~~~~~: x=1", "' note"},
      {"10 PRINT \"Hi\": REM Done", "print \"Hi\"", "print ~~~~", "REM Done"},
      {"50 X=1: DATA 5,6", "x=1", "x=1", "DATA 5,6"},
      {"60", "", "", ""},
      {"", "", "", ""},
      {"\t70\tPRINT A", "print a", "print a", ""},
      {"80 PRINT \"a\tb\"", "print \"a\tb\"", "print ~~~~~", ""},
      {"90 A$=\"REM\"", "a$=\"REM\"", "a$=~~~~~", ""},
      {"95 X = MYDATA", "x = mydata", "x = mydata", ""},
      {"96 PRINT \"open", "print \"open", "print ~~~~~", ""},
      {"97 A=1 : :   ", "a=1", "a=1", ""},
      {"98 X = PREMIUM", "x = premium", "x = premium", ""},
      {"99 PRINT \"x\" \x8E\"\x8E\"", "print \"x\" \x84\"\x8E\"", "print ~~~ \x84~~~", ""},
      {"5 1 2 :PRINT", ":print", ":print", ""},
      {"7 PRINT \"A :\" :", "print \"A :\"", "print ~~~~~", ""},
      {"8 X$=\"'\"+Y$ 'Rem", "x$=\"'\"+y$", "x$=~~~+y$", "'Rem"},
      // TABs stay in literals, DATA items and remarks; only those of the code become blanks.
      {"9\tA\t= 1 ' a\tb", "a = 1", "a = 1", "' a\tb"},
      {"11 DATA a\tb,\"c\td\"", "", "", "DATA a\tb,\"c\td\""},
      // Blanks inside a literal open at the line's end stay.
      {"12 PRINT \"ab   ", "print \"ab   ", "print ~~~~~~", ""},
      // A DATA statement ends at its colon: the code behind it stays code.
      {"13 READ A: DATA 5: PRINT \"A is\";A",
       "read a:  print \"A is\";a",
       "read a:  print ~~~~~~;a",
       "",
       {"DATA 5"}},
      {"14 DATA \"x:y\", 2:GOTO 40: data 1: rem",
       "goto 40",
       "goto 40",
       "data 1: rem",
       {"DATA \"x:y\", 2"}},
      {"15 DATA 1: X: DATA 2: Y", " x:  y", " x:  y", "", {"DATA 1", "DATA 2"}},
      {"16 X = P REMARK: Y", "x = p", "x = p", "REMARK: Y"},
      {"17 GOTO 100REM", "goto 100", "goto 100", "REM"},
  };
  // Also into one line's room, kept from a longer line before: nothing of that one is left.
  PreparedLine reused = testing::prepareLine("1 PRINT \"" + std::string(100, 'X') + "\": Y=2");
  for (const auto& c : cases) {
    PreparedLine line = testing::prepareLine(c.raw);
    Text scan = c.scan;
    for (char& b : scan)
      if (b == '~') b = static_cast<char>(kMaskByte);
    EXPECT_EQ(line.code(), c.code) << c.raw;
    EXPECT_EQ(line.scan(), scan) << c.raw;
    EXPECT_EQ(line.tailText, c.tail) << c.raw;
    EXPECT_EQ(std::vector<std::string>(line.dataTails.begin(), line.dataTails.end()), c.dataTails)
        << c.raw;
    prepareLine(c.raw, reused);
    EXPECT_EQ(reused.code(), c.code) << c.raw;
    EXPECT_EQ(reused.scan(), scan) << c.raw;
    EXPECT_GE(line.scanRoom.size(), line.length + kReadableBehind) << c.raw;
  }
}

// How much code stands in front of a word in the lines below: none, in and across the blocks
// the preparation looks at, and a long line.
constexpr size_t kCodeLengths[] = {0, 1, 14, 15, 16, 17, 31, 32, 33, 300};

// length bytes of code made of misses, again and again.
std::string codeOf(std::string_view misses, size_t length) {
  std::string code;
  while (code.size() < length) code += misses;
  code.resize(length);
  return code;
}

// The tail is found wherever it stands, behind near misses of its words.
TEST(PrepareLine, FindsTheTailAtEveryPlace) {
  for (std::string_view word : {"DATA 1", "REM x", "'x", "data", "rem", "'"}) {
    for (size_t before : kCodeLengths) {
      std::string code = codeOf("d r da re dat x ", before);
      if (before > 0 && code.back() != ' ') code.back() = ' ';  // a letter would make a name
      PreparedLine line = testing::prepareLine("10 " + code + std::string(word));
      EXPECT_EQ(line.tailText, word) << before << ' ' << word;
      PreparedLine none = testing::prepareLine("10 " + code + "x");
      EXPECT_EQ(none.tailText, "") << before;
    }
  }
}

// What the preparation tells of IF and NEXT is never wrong where the rewrites would find them,
// behind near misses and in literals.
TEST(PrepareLine, TellsWhetherTheLineMayHoldIfOrNext) {
  for (std::string_view word : {"IF X", "NEXT I", "\"IF\"", "NEX", "I F", "N E"}) {
    for (size_t before : kCodeLengths) {
      std::string code = codeOf("i n f e ni ef x ", before);
      PreparedLine line = testing::prepareLine("10 " + code + std::string(word));
      bool hasIf = line.scan().find("if") != Text::npos;
      bool hasNext = line.scan().find("next") != Text::npos;
      EXPECT_TRUE(line.mayHoldIf || !hasIf) << before << ' ' << word;
      EXPECT_TRUE(line.mayHoldNext || !hasNext) << before << ' ' << word;
      // A short line is told exactly, or nearly: NEXT by its first two letters.
      if (before < 100) {
        EXPECT_EQ(line.mayHoldIf, hasIf) << before << ' ' << word;
        EXPECT_EQ(line.mayHoldNext, line.scan().find("ne") != Text::npos) << before << ' ' << word;
      }
    }
  }
}

}  // namespace
}  // namespace tolvane
