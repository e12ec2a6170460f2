#pragma once

#include "text/console/key_input.h"
#include "text/console/screen.h"
#include "text/text.h"

namespace tolvane {

/// An answer given as one line of input that is no terminal's: the bytes up to LF, a CR
/// before it dropped, at most 255 bytes; at the end of the input, what came (maybe nothing).
Text readTypedLine(KeyInput& keys);

/// Shows a line of input behind its prompt as if it had been typed: each byte as its glyph,
/// a TAB as the editor's blanks up to the next eighth position of the answer.
void showTypedLine(Screen& screen, const Text& line);

}  // namespace tolvane
