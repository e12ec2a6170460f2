#include "rewrite/forward_search.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

TEST(ForwardSearch, FindsThePatternInTheFormAsked) {
  // A stretch of near matches longer than the blocks a byte search reads itself.
  std::string nearMisses;
  for (int i = 0; i < 20; ++i) nearMisses += "thex ";
  struct Case {
    std::string text;
    const char* pattern;
    SearchForm form;
    size_t from;
    size_t found;
  };
  const Case cases[] = {
      {"a then b", "then ", kWithBlank, 0, 2},
      {"a then", "then ", kWithBlank, 0, 2},  // the end stands for a blank
      {"a then:b", "then ", kWithBlank, 0, kNotFound},
      {"athen b", "then ", kWithBlank, 0, 1},  // a blank behind is enough
      {"a then:b", "then ", kAlsoAsWord, 0, 2},
      {"a thenb then c", "then ", kAlsoAsWord, 0, 8},
      {"athen:", "then ", kAlsoAsWord, 0, kNotFound},
      {"then", "then ", kAlsoAsWord, 0, 0},
      {"goto 1 goto 2", "goto", kWithBlank, 1, 7},
      {"gotogoto", "goto", kWithBlank, 4, 4},
      {"x", "x", kWithBlank, 1, kNotFound},
      {nearMisses + "then ", "then ", kWithBlank, 0, 100},
      {nearMisses, "then ", kWithBlank, 0, kNotFound},
  };
  for (const Case& c : cases) {
    ForwardSearch search(c.text, c.pattern, c.form);
    EXPECT_EQ(search.from(c.from), c.found) << c.text << " / " << c.pattern << " from " << c.from;
  }
}

TEST(ForwardSearch, AnswersEveryStartFromWhereItStands) {
  const std::string text = "if a then b else if c then d";
  ForwardSearch search(text, "then ");
  // A start at or before the match kept gives it again; one past it, or before the last start,
  // searches anew.
  EXPECT_EQ(search.from(0), 5u);
  EXPECT_EQ(search.from(5), 5u);
  EXPECT_EQ(search.from(6), 22u);
  EXPECT_EQ(search.from(10), 22u);
  EXPECT_EQ(search.from(0), 5u);
  EXPECT_EQ(search.from(23), kNotFound);
  EXPECT_EQ(search.from(24), kNotFound);
  EXPECT_EQ(search.from(text.size()), kNotFound);
}

}  // namespace
}  // namespace tolvane
