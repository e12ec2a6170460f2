#pragma once

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// Does to line what the interpreter's loader does to a line typed for other interpreters: in
/// its code part (outside literals and before the first "rem", "data" or "'"), the letters GO
/// that start a word, followed by blanks and then TO or SUB (either case), lose those blanks.
void joinGoWords(Text& line);

/// The next line of the input as the interpreter would have loaded it: read, then joinGoWords.
void readSourceLine(RunState& run, Text& line);

}  // namespace tolvane
