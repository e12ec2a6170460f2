#pragma once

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

}  // namespace tolvane
