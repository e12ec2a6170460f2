/*
 * Checks the decimal spelling of signed integers, where a blank holds the sign's place for zero
 * and positive numbers.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

namespace tolvane {
namespace {

// spellNumber fills room backwards from end and returns where the text starts, so the result is
// the range from there to end.
Text spelt(long long i) {
  char room[kNumberRoom];
  char* end = std::end(room);
  return Text(spellNumber(i, end), end);
}

TEST(SpellNumber, PutsTheSignPositionInFront) {
  struct Case {
    long long i;
    const char* text;
  };
  // INT64_MIN has no positive counterpart in long long, and its 20 characters must fit in room.
  const Case cases[] = {{0, " 0"},
                        {7, " 7"},
                        {1234, " 1234"},
                        {-5, "-5"},
                        {-1, "-1"},
                        {65535, " 65535"},
                        {-32768, "-32768"},
                        {2147483647, " 2147483647"},
                        {-2147483648LL, "-2147483648"},
                        {INT64_MIN, "-9223372036854775808"}};
  for (const auto& c : cases) EXPECT_EQ(spelt(c.i), c.text) << c.i;
}

}  // namespace
}  // namespace tolvane
