/*
 * Checks copying and comparing of short byte runs at every length from 0 to 40, the empty run
 * included.
 */
#include "text/short_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvane {
namespace {

// Every length a piece size covers, and the ones past the largest pieces.
constexpr size_t kLongest = 40;

TEST(ShortBytes, CopyShortCopiesExactlyTheBytesAsked) {
  std::string from;
  for (size_t i = 0; i < kLongest; ++i) from += static_cast<char>('a' + i % 26);
  for (size_t n = 0; n <= kLongest; ++n) {
    // The '#' bytes on both sides show a write outside the run: for n = 40, 4 stand before it and
    // 4 behind.
    std::string to(kLongest + 8, '#');
    copyShort(to.data() + 4, from.data(), n);
    EXPECT_EQ(to, std::string(4, '#') + from.substr(0, n) + std::string(kLongest + 4 - n, '#'))
        << n;
  }
}

TEST(ShortBytes, SameShortTellsADifferenceInAnyPlace) {
  for (size_t n = 0; n <= kLongest; ++n) {
    std::string a(n, 'x'), b = a;
    EXPECT_TRUE(sameShort(a.data(), b.data(), n)) << n;
    for (size_t i = 0; i < n; ++i) {
      // Made equal again first, so only byte i differs.
      b = a;
      b[i] = 'y';
      EXPECT_FALSE(sameShort(a.data(), b.data(), n)) << n << " at " << i;
    }
  }
}

}  // namespace
}  // namespace tolvane
