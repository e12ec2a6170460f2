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

}  // namespace
}  // namespace tolvane
