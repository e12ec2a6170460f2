#include "process/process.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

Text tailOf(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "tolvane");
  return commandTail(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandTail, JoinsArgumentsThenSkipsLeadingBlanksAndUpperCases) {
  struct Case {
    std::vector<const char*> arguments;
    const char* tail;
  };
  const Case cases[] = {
      {{}, ""},
      {{""}, ""},
      {{"  in.bas out.bas /d "}, "IN.BAS OUT.BAS /D "},
      {{"", "", "in.bas", "out.bas", "/d", ""}, "IN.BAS OUT.BAS /D "},
      {{"a", "", "b"}, "A  B"},
      {{"a\tb,c"}, "A\tB,C"},
      {{"\x84x\x8E"}, "\x84X\x8E"},  // code page 437 letters stay as typed
      {{"a\rb", "c"}, "A"},          // the command line ended at its CR
      {{"   "}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tailOf(c.arguments), c.tail) << ::testing::PrintToString(c.tail);
}

TEST(ArgumentBreaks, AreTheJoiningBlanksLeftInTheTail) {
  struct Case {
    std::vector<const char*> arguments;
    std::vector<size_t> breaks;
  };
  const Case cases[] = {
      {{}, {}},
      {{"a"}, {}},
      {{"a", "b", "c"}, {1, 3}},
      {{"my prog.bas", "new prog.bas"}, {11}},  // blanks inside an argument are none
      {{"  a b", "c"}, {3}},                    // the leading blanks skipped move the places
      {{"", "", "a", "b"}, {1}},                // empty arguments: their joins are leading blanks
      {{"a", "", "b"}, {1, 2}},
      {{"a", "b\rc", "d"}, {1}},  // what follows the CR is gone
      {{"a", "b\r", "c"}, {1}},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = c.arguments;
    argv.insert(argv.begin(), "tolvane");
    EXPECT_EQ(argumentBreaks(static_cast<int>(argv.size()), argv.data()), c.breaks)
        << ::testing::PrintToString(c.arguments);
  }
}

}  // namespace
}  // namespace tolvane
