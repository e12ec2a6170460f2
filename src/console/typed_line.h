#pragma once

#include "console/key_input.h"
#include "console/screen.h"
#include "text/text.h"

namespace tolvane {

/// An answer given as one line of input that is no terminal's, shown behind its prompt as if
/// typed, its row ended: the bytes up to LF, a CR before it dropped, at most 255 bytes; a last
/// line without LF counts. A line in UTF-8 whose other characters all have glyphs from byte 128
/// on is taken as those bytes, as a terminal's keys are, and inGlyphs tells so. Fails when the
/// input ends before a byte of it.
Text typeLineOfInput(KeyInput& keys, Screen& screen, bool& inGlyphs);
/// An answer of typeLineOfInput in the characters typed: the bytes from 128 on as the UTF-8 of
/// their glyphs, when it was taken in glyphs.
Text lineAsTyped(const Text& answer);
/// The failure of a prompt whose answer never came: reading keys failed (standard input is a
/// directory, a device failed), or they came to their end.
Failure missingAnswer(const KeyInput& keys);

}  // namespace tolvane
