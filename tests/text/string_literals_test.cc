#include "text/string_literals.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(FindQuote, FindsTheFirstQuoteFromAPositionInEveryPartOfALine) {
  const std::string tail = std::string(20, 'a') + "\"b\"c";  // quotes at 20 and 22, of 24
  struct Case {
    std::string text;
    size_t from;
    size_t quote;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"print", 0, 5},
      {"a\"b", 0, 1},
      {"a\"b", 2, 3},
      {"\"", 0, 0},
      {std::string(40, 'x') + "\"", 0, 40},  // the last byte, behind two whole blocks
      {std::string(17, 'x') + "\"" + std::string(30, 'y'), 3, 17},
      {tail, 0, 20},
      {tail, 21, 22},  // in the last block, the quote before from left out
      {tail, 23, 24},
      {tail, 24, 24},
  };
  for (const auto& c : cases)
    EXPECT_EQ(findQuote(c.text, c.from), c.quote) << c.text << " " << c.from;
}

// Either of two bytes, at every place around the block edges and from every place before it.
TEST(FindEitherByte, FindsTheFirstOfTwoBytesFromEveryPosition) {
  for (size_t length : {0, 1, 7, 15, 16, 17, 31, 32, 33, 50}) {
    for (size_t place = 0; place <= length; ++place) {
      for (char c : {'"', '\''}) {
        std::string text(length, 'x');
        if (place < length) text[place] = c;
        for (size_t from = 0; from <= length; ++from) {
          size_t expected = from <= place ? place : length;
          EXPECT_EQ(findEitherByte(text, from, '"', '\''), expected)
              << length << ' ' << place << ' ' << from;
        }
      }
    }
  }
  // The first of the two wins, and bytes from 128 on are no match.
  EXPECT_EQ(findEitherByte("ab'c\"d", 0, '"', '\''), 2u);
  EXPECT_EQ(findEitherByte("ab\"c'd", 0, '"', '\''), 2u);
  EXPECT_EQ(findEitherByte(std::string(20, '\xA7') + "'", 0, '"', '\''), 20u);
}

}  // namespace
}  // namespace tolvane
