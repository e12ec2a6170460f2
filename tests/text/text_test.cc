#include "text/text.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(NumberText, PutsTheSignPositionInFront) {
  struct Case {
    long long i;
    const char* text;
  };
  const Case cases[] = {{0, " 0"},
                        {7, " 7"},
                        {1234, " 1234"},
                        {-5, "-5"},
                        {-1, "-1"},
                        {65535, " 65535"},
                        {-32768, "-32768"},
                        {2147483647, " 2147483647"},
                        {-2147483648LL, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(numberText(c.i), c.text) << c.i;
}

}  // namespace
}  // namespace tolvane
