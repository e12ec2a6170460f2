/*
 * Runs classifyStatement over a table of single lower-case statements and compares the two flags
 * it returns, whether the statement opens a block and whether it closes one.
 */
#include "rewrite/statement_layout.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(ClassifyStatement, MatchesTheBlockKeywordLists) {
  struct Case {
    const char* statement;
    bool opener, closer;
  };
  // ELSE carries both flags, since it ends one branch and begins the next. A DEF FN opens a block
  // unless its definition follows an equals sign, as with fnarea. Near misses match nothing:
  // "double = 1" is no DO, and "end  if" with two blanks closes nothing.
  const Case cases[] = {
      {"for i=1 to 3", true, false},
      {"format", false, false},
      {"next", false, true},
      {"next i", false, true},
      {"nextval = 1", false, false},
      {"else", true, true},
      {"elseif x then", true, true},
      {"do", true, false},
      {"do while x", true, false},
      {"double = 1", false, false},
      {"loop", false, true},
      {"loop until x", false, true},
      {"while x", true, false},
      {"wend", false, true},
      {"def fnx(a)", true, false},
      {"def fnarea(r) = 3.14 * r * r", false, false},
      {"def fn", true, false},
      {"def type point", true, false},
      {"end def", false, true},
      {"type point", false, false},
      {"end type", false, true},
      {"sub total", true, false},
      {"function f(x)", true, false},
      {"subtotal = 1", false, false},
      {"end sub", false, true},
      {"end function", false, true},
      {"end", false, false},
      {"endif", false, false},
      {"end  if", false, false},
      {"if x goto L1", true, false},
      {"", false, false},
      {"if", true, false},
      {"end i", false, false},
      {"print \"for \"", false, false},
  };
  for (const auto& c : cases) {
    StatementKind kind = classifyStatement(c.statement);
    EXPECT_EQ(kind.opener, c.opener) << c.statement;
    EXPECT_EQ(kind.closer, c.closer) << c.statement;
  }
}

}  // namespace
}  // namespace tolvane
