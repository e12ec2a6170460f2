#pragma once

#include <string_view>

#include "text/text.h"

namespace tolvane {

/// bytes made safe to write as part of one line on a terminal: backslash becomes "\\", the
/// control bytes "\a", "\b", "\t", "\n", "\v", "\f", "\r" or a backslash and three octal digits
/// ("\033"), and so does every byte that is no part of valid UTF-8, and each byte of a C1 control
/// character (U+0080 to U+009F); everything else stays as it is.
Text escapedText(std::string_view bytes);

}  // namespace tolvane
