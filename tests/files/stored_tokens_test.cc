// The expected listings were taken from the reference emulator's text conversion of the same
// bytes.
#include "files/stored_tokens.h"

#include <gtest/gtest.h>

#include <string>

#include "files/stored_listing.h"

namespace tolvane {
namespace {

using namespace std::string_literals;
using testing::listed;
using testing::StoredCase;

TEST(StoredTokens, KeywordTokensOfOneAndTwoBytes) {
  const StoredCase cases[] = {
      {"\x81", "END"},
      {"\x82I\xe7\x11\xcc\x1a", "FOR I=0 TO 9"},
      {"\x8b A\xe6\x11 \xcd \x91", "IF A>0 THEN PRINT"},
      {"\xce\x12)", "TAB(1)"},
      {"\xd9 note", "' note"},
      {"\xdeX", "INKEY$ X"},
      {"A\xf4"
       "B\xf3"
       "C\xed"
       "D",
       "A\\B MOD C^D"},
      {"\xfd\x81(A$)", "CVI(A$)"},
      {"\xfd\x8b", "EXTERR"},
      {"\xfe\x81", "FILES"},
      {"\xfe\xa8", "UNLOCK"},
      {"\xff\x81(A$,\x12)", "LEFT$(A$,1)"},
      {"\xff\xa5(\x12)", "LOF(1)"},
      // Codes that stand for no keyword are listed as bytes; the second byte of an unknown pair
      // is read on its own.
      {"\x80\x9a", "\x80\x9a"},
      {"\xfe\xa6",
       "\xfe"
       "EDIT"},
      {"\xff", "\xff"},
      {"\xb1\xe9"
       "A",
       "WHILE A"},
      {"\xb1 \xe9", "WHILE +"},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.tokens), c.text) << c.text;
}

}  // namespace
}  // namespace tolvane
