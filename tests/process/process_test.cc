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

}  // namespace
}  // namespace tolvane
