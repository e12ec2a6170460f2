#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane {

/// The UTF-8 form of the code page 437 glyph of byte b (byte 0 shows as a blank).
std::string_view glyphUtf8(unsigned char b);
/// The glyphs of bytes one after the other in UTF-8: the characters a user typed them as.
std::string glyphsUtf8(std::string_view bytes);
/// The byte whose glyph is the UTF-8 character utf8 (a multi-byte sequence), if there is one.
std::optional<unsigned char> byteOfGlyph(std::string_view utf8);
/// Bytes a UTF-8 sequence led by b has in all; 1 for a byte that leads none.
inline size_t utf8Length(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 1;
}

}  // namespace tolvane
