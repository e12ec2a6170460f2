#include "rewrite/if_expansion.h"

#include <gtest/gtest.h>

#include "rewrite/rewrite_fixture.h"

namespace tolvane {
namespace {

using testing::expandedCode;

TEST(ExpandIfs, CutStatementsApart) {
  struct Case {
    const char* code;
    const char* after;
  };
  const Case cases[] = {
      {"if a then goto L2 else print 1: goto L1",
       "if a then : goto L2 : else : print 1: goto L1: end if "},
      {"if a then if b then c else d else e",
       "if a then : if b then : c : else : d : end if : else : e: end if "},
      {"if a then if b then c else d", "if a then : if b then : c : else : d: end if : end if "},
      {"if a then b else if c then d else e",
       "if a then : b : else : if c then : d : else : e: end if : end if "},
      {"if a then b: c", "if a then : b: c: end if "},
      // IF ... GOTO is IF ... THEN GOTO: the rest of the line is its THEN part.
      {"if x goto L1: if y then z", "if x then : goto L1: if y then : z: end if : end if "},
      {"if a goto 100: print \"rest\"", "if a then : goto 100: print \"rest\": end if "},
      {"if(a)goto 100 else 200", "if(a)then : goto 100 : else : 200: end if "},
      {"if a then b: if c goto 100", "if a then : b: if c then : goto 100: end if : end if "},
      {"if a then else b", "if a then : : else : b: end if "},
      {"if a then b else", "if a then : b : else :: end if "},
      {"if x then", "if x then"},
      {"elseif x then", "elseif x then"},
      {"end if", "end if"},
      {"dif = 1", "dif = 1"},
      {"if x goto L1", "if x then : goto L1: end if "},
      // No GOTO in place of THEN: in another statement, inside a name, or behind THEN.
      {"if x: goto L1", "if x: goto L1"},
      {"dif x goto L1", "dif x goto L1"},
      {"if x then mygoto 5", "if x then : mygoto 5: end if "},
      // IF, THEN and ELSE as words: no letter right before or behind them.
      {"if(a=1)then print \"a\":print \"b\"", "if(a=1)then : print \"a\":print \"b\": end if "},
      {"if a=1 then print \"t\" else:print \"e\"",
       "if a=1 then : print \"t\" : else ::print \"e\": end if "},
      {"if a=1then 20 else20", "if a=1then : 20 : else :20: end if "},
      {"if a then20", "if a then :20: end if "},
      {"if a thenprint elsex", "if a thenprint elsex"},
      {"if a then print x else(y)", "if a then : print x : else :(y): end if "},
      {"ifa then b", "ifa then b"},
      // Literals hide keywords and commas.
      {"if a$=\"then else\" then print \"if a then b\",1 else next i,\"j,k\"",
       "if a$=\"then else\" then : print \"if a then b\",1 : else : next i: next \"j,k\": end if "},
      // A surplus ELSE stays as written and no IF is closed twice.
      {"if a then b else c else d", "if a then : b : else : c : end if : else : d"},
      {"if a then b else c else d else e",
       "if a then : b : else : c : end if : else : d : else : e"},
  };
  for (const auto& c : cases) EXPECT_EQ(expandedCode(c.code), c.after) << c.code;
}

TEST(ExpandIfs, ALastThenOpensABlockOnlyWhereLinesHaveNoNumber) {
  // In a program of numbered lines an IF with nothing behind THEN has an empty THEN part.
  struct Case {
    const char* code;
    const char* asBlock;
    const char* asEmptyPart;
  };
  const Case cases[] = {
      {"if x then", "if x then", "if x then :: end if "},
      {"if(x)then", "if(x)then", "if(x)then :: end if "},
      {"if a then if b then", "if a then : if b then: end if ",
       "if a then : if b then :: end if : end if "},
      {"if a then b else", "if a then : b : else :: end if ", "if a then : b : else :: end if "},
  };
  for (const auto& c : cases) {
    for (auto [form, after] : {std::pair{ThenAtTheEnd::kOpensBlock, c.asBlock},
                               std::pair{ThenAtTheEnd::kEmptyPart, c.asEmptyPart}}) {
      Text scan = testing::maskedCopy(c.code), out = c.code;
      testing::expandIfsAndSplitNextLists(out, scan, form);
      EXPECT_EQ(out, after) << c.code;
    }
  }
}

TEST(ExpandIfs, StaysLinearOnLongLines) {
  // Thousands of IFs, ELSEs and NEXT lists on one line are handled in one sweep each.
  Text code;
  while (code.size() < 14000) code += "if a then b else if c then next i,j,k ";
  Text expanded = expandedCode(code);
  EXPECT_GT(expanded.size(), code.size());
  EXPECT_EQ(expanded.substr(0, 40), "if a then : b : else : if c then : next ");
}

}  // namespace
}  // namespace tolvane
