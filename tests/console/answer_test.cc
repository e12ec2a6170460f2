/*
 * Runs parseAnswer over a table of typed lines and compares each result with the one item
 * expected, or with nullopt where the line is refused.
 */
#include "console/answer.h"

#include <gtest/gtest.h>

#include <optional>

namespace tolvane {
namespace {

TEST(ParseAnswer, TakesTheOneItemOrRefusesMore) {
  const struct {
    Text typed;
    // An empty item is not a refusal: a blank line or a bare pair of quotes gives "", while a lone
    // comma gives nullopt.
    std::optional<Text> item;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"  ..\\DATA\\PROG.BAS  ", "..\\DATA\\PROG.BAS"},
      {"\t\n prog.bas", "prog.bas"},
      {"my prog.bas", "my prog.bas"},
      {"name\t", "name\t"},  // only blanks are trimmed behind the item
      {"MiXeD", "MiXeD"},
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {",", std::nullopt},
      {"\"a,b\"", "a,b"},
      {"  \"  spaced  \" \t", "  spaced  "},
      {"\"open quote  ", "open quote  "},
      {"\"\"", ""},
      {"\"a\"b", std::nullopt},
      {"\"a\",b", std::nullopt},
      {"a\"b", "a\"b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseAnswer(c.typed), c.item) << "typed [" << c.typed << "]";
}

}  // namespace
}  // namespace tolvane
