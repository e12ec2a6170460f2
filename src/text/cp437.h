#pragma once

#include <string_view>

namespace tolvane {

/// The UTF-8 form of the code page 437 glyph of byte b (byte 0 shows as a blank).
std::string_view glyphUtf8(unsigned char b);

}  // namespace tolvane
