#include "text/escaped_text.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(EscapedText, LeavesNoByteThatActsOnATerminalOrBreaksTheLine) {
  struct Case {
    std::string bytes;
    const char* shown;
  };
  const Case cases[] = {
      {"prog.bas", "prog.bas"},
      {"my prog.bas", "my prog.bas"},
      {"no\nsuch\x1b]0;T\a", "no\\nsuch\\033]0;T\\a"},
      {"a\tb\rc\bd\ve\ff", "a\\tb\\rc\\bd\\ve\\ff"},
      {std::string("x\0y", 3), "x\\000y"},
      {"\x01\x1f\x7f", "\\001\\037\\177"},
      {"dir\\file", "dir\\\\file"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      // Bytes that are no UTF-8: lone, cut short, overlong, surrogate, past U+10FFFF.
      {"\x84x\x8E", "\\204x\\216"},
      {"\xC3", "\\303"},
      {"\xE2\x82", "\\342\\202"},
      {"\xC0\xAF", "\\300\\257"},
      {"\xE0\x80\xAF", "\\340\\200\\257"},
      {"\xED\xA0\x80", "\\355\\240\\200"},
      {"\xF4\x90\x80\x80", "\\364\\220\\200\\200"},
      // The C1 controls in UTF-8 (CSI is U+009B) act on some terminals.
      {"\xC2\x9B"
       "2J",
       "\\302\\2332J"},
      {"\xC2\xA0", "\xC2\xA0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escapedText(c.bytes), c.shown) << ::testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace tolvane
