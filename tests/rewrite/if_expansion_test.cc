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
      {"if x goto L1: if y then z", "if x goto L1: if y then : z: end if "},
      {"if a then else b", "if a then : : else : b: end if "},
      {"if a then b else", "if a then : b : else :: end if "},
      {"if x then", "if x then"},
      {"elseif x then", "elseif x then"},
      {"end if", "end if"},
      {"dif = 1", "dif = 1"},
      {"if x goto L1", "if x goto L1"},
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
