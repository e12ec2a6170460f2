#include "text/tails.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

// The tails of a folded line, '~' standing for a literal's blotted bytes: each DATA statement
// that code follows in brackets, and the tail no code follows behind a bar.
std::string tailsOf(const std::string& folded) {
  std::string shown;
  size_t shownUpTo = 0;
  size_t tail = walkTails(folded, [&](size_t start, size_t colon) {
    shown += folded.substr(shownUpTo, start - shownUpTo) + "[" +
             folded.substr(start, colon - start) + "]";
    shownUpTo = colon;
  });
  if (tail == kNoTail) return shown + folded.substr(shownUpTo);
  return shown + folded.substr(shownUpTo, tail - shownUpTo) + "|" + folded.substr(tail);
}

TEST(Tails, RemarksRunToTheEndAndDataStatementsToTheirColon) {
  struct Case {
    const char* folded;
    const char* tails;
  };
  const Case cases[] = {
      {"print a", "print a"},
      {"rem hello", "|rem hello"},
      {"x=1 ' note: goto 5", "x=1 |' note: goto 5"},
      {"read a: data 5: print a", "read a: [data 5]: print a"},
      {"data 5: goto 40", "[data 5]: goto 40"},
      {"data ~~~~~, 2: x", "[data ~~~~~, 2]: x"},
      {"data a'b: x", "[data a'b]: x"},
      {"data remark: x: rem y", "[data remark]: x: |rem y"},
      // No code behind: the whole rest is the tail, colons and all.
      {"x=1: data 5,6", "x=1: |data 5,6"},
      {"data 5:", "|data 5:"},
      {"data 1: data 2", "|data 1: data 2"},
      {"data 5: : ' x", "|data 5: : ' x"},
      {"data 1: x: data 2: rem", "[data 1]: x: |data 2: rem"},
      // Inside a name, or at a word's start.
      {"premium=5: print premium", "premium=5: print premium"},
      {"mydata=3", "mydata=3"},
      {"x = p rem", "x = p |rem"},
      {"remark", "|remark"},
      {"goto 100rem", "goto 100|rem"},
      {"a$~~~rem", "a$~~~|rem"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tailsOf(c.folded), c.tails) << c.folded;
}

// A tail word is found at every place of the blocks the search looks at, behind near misses.
TEST(Tails, NextTailWordIsFoundAtEveryPlace) {
  for (const char* word : {"data", "rem", "'"}) {
    for (size_t before : {0, 1, 14, 15, 16, 17, 31, 32, 33, 300}) {
      std::string code;
      while (code.size() < before) code += "d r da re dat premx ";
      code.resize(before);
      if (!code.empty() && code.back() >= 'a' && code.back() <= 'z') code.back() = ' ';
      std::string line = code + word + " x";
      EXPECT_EQ(nextTailWord(line, 0), before) << before << ' ' << word;
      EXPECT_EQ(nextTailWord(code + "x", 0), kNoTail) << before;
      EXPECT_EQ(nextTailWord(line, before + 1), kNoTail) << before << ' ' << word;
    }
  }
}

}  // namespace
}  // namespace tolvane
