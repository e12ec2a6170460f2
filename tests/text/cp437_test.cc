#include "text/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tolvane {
namespace {

// The length of the UTF-8 character that starts with byte lead, or 0 for no lead byte.
size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

TEST(Cp437, EveryByteHasAGlyphOfItsOwnThatLeadsBackToIt) {
  std::set<std::string> seen;
  for (int b = 1; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    std::string glyph(glyphUtf8(byte));
    ASSERT_FALSE(glyph.empty()) << b;
    EXPECT_EQ(utf8Length(static_cast<unsigned char>(glyph[0])), glyph.size()) << b;
    EXPECT_TRUE(seen.insert(glyph).second) << b << " shares its glyph";
    if (b >= 32 && b < 127) {
      EXPECT_EQ(glyph, std::string(1, static_cast<char>(b))) << "ASCII stays itself";
    } else {
      EXPECT_GT(glyph.size(), 1u) << b << ": no control byte reaches a terminal";
      EXPECT_EQ(byteOfGlyph(glyph), byte) << b;
    }
  }
  EXPECT_EQ(glyphUtf8(0), " ");
}

TEST(Cp437, KnownGlyphsAndCharactersWithoutOne) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x01, "\xE2\x98\xBA"},  // white smiling face
      {0x1B, "\xE2\x86\x90"},  // leftwards arrow
      {0x7F, "\xE2\x8C\x82"},  // house
      {0x80, "\xC3\x87"},      // C cedilla
      {0x9B, "\xC2\xA2"},      // cent sign
      {0xDB, "\xE2\x96\x88"},  // full block
      {0xE1, "\xC3\x9F"},      // sharp s
      {0xFF, "\xC2\xA0"},      // no-break space
  };
  for (const auto& c : cases) {
    EXPECT_EQ(glyphUtf8(c.byte), c.utf8) << int{c.byte};
    EXPECT_EQ(byteOfGlyph(c.utf8), c.byte) << int{c.byte};
  }
  EXPECT_EQ(byteOfGlyph("\xE2\x82\xAC"), std::nullopt) << "the euro sign has no byte";
  EXPECT_EQ(glyphsUtf8("A\x80\x01"), "A\xC3\x87\xE2\x98\xBA");
}

}  // namespace
}  // namespace tolvane
