// The expected listings were taken from the reference emulator's text conversion of the same
// bytes.
#include "files/stored_numbers.h"

#include <gtest/gtest.h>

#include <string>

#include "files/stored_listing.h"

namespace tolvane {
namespace {

using namespace std::string_literals;
using testing::listed;
using testing::StoredCase;

TEST(StoredNumbers, SingleAndDoublePrecisionSpeltAsPrinted) {
  const StoredCase cases[] = {
      {"\x1d\x00\x00\x40\x81"s, "1.5"},
      {"\x1d\x00\x00\x00\x81"s, "1!"},
      {"\x1d\x00\x00\x80\x81"s, "-1!"},
      {"\x1d\x00\x00\x7a\x8a"s, "1000!"},
      {"\x1d\x00\x00\x00\x00"s, "0!"},
      {"\x1d\xcd\xcc\x4c\x7d"s, ".1"},
      {"\x1d\xac\xc5\x27\x70"s, ".00001"},
      {"\x1d\x95\xbf\x56\x69"s, ".0000001"},
      {"\x1d\x00\x00\x0e\x74"s, "1.354218E-04"},
      {"\x1d\xdd\xc7\x59\x02"s, "1E-38"},
      {"\x1d\x00\x00\x00\x01"s, "2.938736E-39"},  // the smallest
      {"\x1d\x7f\x96\x18\x98"s, "9999999!"},
      {"\x1d\x80\x96\x18\x98"s, "1E+07"},
      // 99999992 and 999999930368, what 9.999999E+07 and 9.999999E+11 are stored as: the
      // interpreter's bound for rounding up to the next power holds them, not the one below.
      {"\x1d\x1f\xbc\x3e\x9b"s, "1E+08"},
      {"\x1d\x1e\xbc\x3e\x9b"s, "9.999998E+07"},
      {"\x1d\xa4\xd4\x68\xa8"s, "1E+12"},
      {"\x1d\x77\xb0\x76\x8e"s, "15788.12"},
      {"\x1d\x9a\x99\x05\x87"s, "66.80001"},  // the interpreter's own rounding, as it lists it
      {"\x1d\xc1\x5a\x4f\xf6"s, "2.691615E+35"},
      {"\x1d\x39\x3f\x01\xde"s, "1E+28"},  // just below 10^28, but what 1E+28 is stored as
      {"\x1d\x99\x76\x16\xff"s, "1E+38"},
      {"\x1d\xff\xff\x7f\xff"s, "1.701412E+38"},  // the largest
      {"\x1f\x00\x00\x00\x00\x00\x00\x40\x81"s, "1.5#"},
      {"\x1f\x00\x00\x00\x00\x00\x00\x7a\x8a"s, "1000#"},
      {"\x1f\x00\x00\x00\x00\x00\x00\x00\x00"s, "0#"},
      {"\x1f\xcd\xcc\xcc\xcc\xcc\xcc\x4c\x7d"s, ".1#"},
      {"\x1f\xdc\xf0\x1e\x14\x52\x06\x1e\x81"s, "1.23456789#"},
      {"\x1f\x88\x68\x21\xa2\xda\x0f\x49\x82"s, "3.14159265358979#"},
      {"\x1f\x00\x00\x00\x00\x00\x24\x74\x94"s, "1000000#"},
      {"\x1f\x00\x00\x00\xe0\x1f\xbc\x3e\x9b"s, "99999999#"},
      {"\x1f\x95\xd6\x26\xe8\x0b\x2e\x11\x6d"s, "1.08167431640625D-06"},
      {"\x1f\x00\x00\x00\x00\x33\x05\x1e\x46"s, "2.141574535007698D-18"},
      {"\x1f\x00\x00\x00\x00\x00\x00\x00\x01"s, "2.938735877055719D-39"},
      {"\x1f\xa7\x79\x18\xd3\xa5\x4d\x5b\xb9"s, "1.234567890123457D+17"},
      {"\x1f\x00\x00\x00\x00\xf3\x83\x5b\xcc"s, "6.478951832609122D+22"},
      {"\x1f\x69\xfd\x66\x3c\x9e\xc9\x7f\xff"s, "1.7D+38"},
      {"\x1f\xff\xff\xff\xff\xff\xff\x7f\xff"s, "1.701411834604692D+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(listed("A\xe7"s + c.tokens), "A=" + c.text) << c.text;
}

}  // namespace
}  // namespace tolvane
