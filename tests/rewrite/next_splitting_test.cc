#include "rewrite/next_splitting.h"

#include <gtest/gtest.h>

#include "rewrite/rewrite_fixture.h"

namespace tolvane {
namespace {

using testing::expandedCode;

TEST(SplitNextLists, GiveOneNextPerVariable) {
  struct Case {
    const char* code;
    const char* after;
  };
  const Case cases[] = {
      // The colon an IF edit puts in ends a list as the line's own colons do.
      {"if x then next i,j", "if x then : next i: next j: end if "},
      {"next i,j,k", "next i: next j: next k"},
      {"next i, j", "next i: next  j"},
      {"next i: print a,b", "next i: print a,b"},
      {"next", "next"},
      {"next: next", "next: next"},
      {"next i,next j", "next i: next next j"},
  };
  for (const auto& c : cases) EXPECT_EQ(expandedCode(c.code), c.after) << c.code;
}

}  // namespace
}  // namespace tolvane
