/*
 * Pins down the edge cases of the text operations: positions at and past the end, empty operands,
 * zero bytes, bytes above 127 and the length limit. The tables and single checks give expected
 * values as literals, and one last test gathers the calls that must throw. That test also checks
 * that a refused overwrite leaves its target as it was.
 */
#include "support/basic_text.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/failure_words.h"

namespace tolvane::testing {
namespace {

TEST(Instr, FollowsTheSearchRulesAtEveryEdge) {
  struct Case {
    int start;
    const char* t;
    const char* s;
    int position;
  };
  // An empty s is found at the start position itself while that lies inside t: start 3 in "abc"
  // gives 3, start 4 gives 0. An empty t gives 0 whatever is sought.
  const Case cases[] = {
      {1, "", "", 0},     {1, "", "a", 0},      {3, "abc", "", 3},     {4, "abc", "", 0},
      {4, "abc", "c", 0}, {2, "abab", "ab", 3}, {1, "abc", "abcd", 0}, {1, "abc", "abc", 1},
      {3, "abc", "c", 3}, {1, "aab", "ab", 2},  {9, "abc", "a", 0},    {1, "abc", "C", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(instr(c.start, c.t, c.s), c.position) << c.start << " " << c.t << " " << c.s;
  EXPECT_EQ(instr("xyzyz", "yz"), 2);
  // The explicit lengths keep the zero byte inside the texts; built from a plain literal they
  // would end before it.
  EXPECT_EQ(instr(Text("a\0b", 3), Text("\0b", 2)), 2);
  EXPECT_EQ(instr(Text("a\xff", 2), "\xff"), 2);
}

TEST(Pieces, ReturnWhatExistsDownToTheEmptyText) {
  EXPECT_EQ(midText("abc", 4), "");
  EXPECT_EQ(midText("abc", 9, 1), "");
  EXPECT_EQ(midText("abc", 2, 5), "bc");
  EXPECT_EQ(midText("abc", 2), "bc");
  EXPECT_EQ(midText("abc", 2, 0), "");
  EXPECT_EQ(midText("abcdef", 1, 3), leftText("abcdef", 3));
  EXPECT_EQ(leftText("abc", 0), "");
  EXPECT_EQ(leftText("abc", 5), "abc");
  EXPECT_EQ(rightText("abc", 5), "abc");
  EXPECT_EQ(rightText("abc", 2), "bc");
  EXPECT_EQ(rightText("abc", 0), "");
  EXPECT_EQ(textLength(""), 0);
  EXPECT_EQ(textLength(Text("\0\0", 2)), 2);
}

TEST(MidAssign, OverwritesInPlaceWithoutChangingTheLength) {
  struct Case {
    int p;
    int n;
    const char* r;
    const char* after;
  };
  // Each limit gets its turn: the room left cuts "XYZW" to "XY", a short r replaces one byte only,
  // n 2 cuts "XYZ" to "XY", and an empty r or n 0 changes nothing.
  const Case cases[] = {
      {2, 5, "XYZW", "aXY"}, {2, 5, "X", "aXc"}, {3, 1, "", "abc"},
      {1, 2, "XYZ", "XYc"},  {3, 0, "X", "abc"}, {3, 9, "XYZ", "abX"},
  };
  for (const auto& c : cases) {
    Text v = "abc";
    midAssign(v, c.p, c.n, c.r);
    EXPECT_EQ(v, c.after) << c.p << " " << c.n << " " << c.r;
  }
}

TEST(CompareText, ComparesUnsignedBytesThenLengths) {
  EXPECT_LT(compareText("", "0"), 0);
  EXPECT_LT(compareText("ab", "abc"), 0);
  EXPECT_GT(compareText("abc", "ab"), 0);
  // Where char is signed, 0xff would count as -1 and sort before "9".
  EXPECT_GT(compareText("\xff", "9"), 0);
  EXPECT_GT(compareText("\x80", "a"), 0);
  EXPECT_EQ(compareText("a", "a"), 0);
  EXPECT_EQ(compareText("", ""), 0);
  EXPECT_LT(compareText("ab", "b"), 0);
}

TEST(Concat, JoinsUpToTheLargestText) {
  EXPECT_EQ(concat("ab", "cd"), "abcd");
  // 16383 + 16384 = 32767 is the largest length that passes; the next line adds one byte and must
  // fail.
  EXPECT_EQ(textLength(concat(Text(16383, 'a'), Text(16384, 'b'))), 32767);
  EXPECT_THROW(concat(Text(16384, 'a'), Text(16384, 'b')), Failure);
  EXPECT_THROW(concat(Text(32767, 'a'), "b"), Failure);
}

TEST(SingleBytes, CoverAllByteValues) {
  EXPECT_EQ(charText(0), Text(1, '\0'));
  EXPECT_EQ(charText(255), "\xff");
  EXPECT_EQ(charCode("\xff"), 255);
  EXPECT_EQ(charCode("Ab"), 65);
  EXPECT_EQ(spaces(3), "   ");
  EXPECT_EQ(spaces(0), "");
  EXPECT_EQ(repeatChar(2, 9), "\t\t");
  EXPECT_EQ(repeatChar(0, 65), "");
}

TEST(Numbers, ValueOfDigitsAndNearestLong) {
  EXPECT_EQ(valueOf("007"), 7);
  EXPECT_EQ(valueOf("0"), 0);
  EXPECT_EQ(valueOf("00"), 0);
  // This is 2^53 - 1; up to there a double holds every whole number exactly.
  EXPECT_EQ(valueOf("9007199254740991"), 9007199254740991.0);
  EXPECT_EQ(nearestLong(valueOf("65535")), 65535);
  EXPECT_EQ(nearestLong(valueOf("2147483647")), 2147483647);
  // Halves go to the even neighbour, so 2.5 goes down to 2 but 3.5 goes up to 4.
  EXPECT_EQ(nearestLong(2.5), 2);
  EXPECT_EQ(nearestLong(3.5), 4);
  EXPECT_EQ(nearestLong(-2.5), -2);
  EXPECT_EQ(nearestLong(-2147483648.0), INT32_MIN);
  EXPECT_THROW(nearestLong(valueOf("2147483648")), Failure);
  EXPECT_THROW(nearestLong(-2147483649.0), Failure);
}

TEST(Domain, CallsOutsideItFailAndChangeNothing) {
  Text v = "abc";
  // The last three calls share v by reference, so the check after the loop sees whether a refused
  // call changed it.
  const std::function<void()> calls[] = {
      [] { instr(0, "abc", "a"); },
      [] { instr(-1, "", ""); },
      [] { leftText("abc", -1); },
      [] { rightText("abc", -1); },
      [] { midText("abc", 0); },
      [] { midText("abc", 0, 1); },
      [] { midText("abc", 1, -1); },
      [] { spaces(-1); },
      [] { repeatChar(-1, 65); },
      [] { repeatChar(1, 256); },
      [] { charText(-1); },
      [] { charText(256); },
      [] { charCode(""); },
      [] { valueOf(""); },
      [&v] { midAssign(v, 4, 1, "X"); },
      [&v] { midAssign(v, 0, 1, "X"); },
      [&v] { midAssign(v, 1, -1, "X"); },
  };
  for (const auto& call : calls) EXPECT_THROW(call(), Failure);
  EXPECT_EQ(v, "abc");
  Text empty;
  // An empty text has no position 1, so even the lowest valid position is refused.
  EXPECT_THROW(midAssign(empty, 1, 1, "X"), Failure);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(failureWords([] { instr(0, "abc", "a"); }), "Illegal function call");
}

}  // namespace
}  // namespace tolvane::testing
