#pragma once

#include "console/key_input.h"
#include "console/screen.h"
#include "text/text.h"

namespace tolvane {

/// An answer given as one line of input that is no terminal's, shown behind its prompt as if
/// typed, its row ended: the bytes up to LF, a CR before it dropped, at most 255 bytes; a last
/// line without LF counts. Fails when the input ends before a byte of it.
Text typeLineOfInput(KeyInput& keys, Screen& screen);
/// The failure of a prompt whose answer never came: reading keys failed (standard input is a
/// directory, a device failed), or they came to their end.
Failure missingAnswer(const KeyInput& keys);

}  // namespace tolvane
