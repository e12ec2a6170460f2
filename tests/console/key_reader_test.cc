#include "console/key_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/key_decoder.h"
#include "support/text_key_input.h"

namespace tolvane {
namespace {

TEST(KeyReader, WithoutDecodingEveryByteIsAKeyOfItsOwn) {
  TextKeyInput input("\x1b[Dx");
  KeyReader keys(input, false);
  EXPECT_TRUE(keys.wait(0));  // a byte taken by the wait is the next key
  for (const char* key : {"\x1b", "[", "D", "x"}) EXPECT_EQ(keys.poll(), key);
  EXPECT_EQ(keys.poll(), "");
  EXPECT_FALSE(keys.wait(0)) << "no key can come any more";
}

TEST(KeyReader, DecodingGivesTheKeysTheSequencesStandFor) {
  TextKeyInput input("a\x1b[Dx");
  KeyReader keys(input, false);
  EXPECT_EQ(keys.poll(), "a");
  keys.startDecoding();
  EXPECT_TRUE(keys.decoding());
  auto idle = [] {};
  EXPECT_EQ(keys.next(idle), scanKey(kScanLeft));
  EXPECT_EQ(keys.next(idle), "x");
  EXPECT_EQ(keys.next(idle), std::nullopt);
}

TEST(KeyReader, AnEscapeWithNothingBehindItForAWhileIsTheEscKey) {
  TextKeyInput input("\x1b");
  KeyReader keys(input, true);
  // At first the start of a sequence, unless the machine was slow enough to make it the key.
  Text key = keys.poll();
  if (key.empty()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    key = keys.poll();
  }
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(keys.poll(), "");
}

}  // namespace
}  // namespace tolvane
