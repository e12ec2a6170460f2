#pragma once

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// A line as Pass 2 checks it: TABs as blanks, literals as "<>", folded, cut behind "data".
Text checkTextOf(const Text& line);
/// checkTextOf into text, whose room is kept from line to line.
void checkTextOf(const Text& line, Text& text);
/// Pass 2: marks every referenced line, reports and counts every undefined reference.
void checkReferences(RunState& run);

}  // namespace tolvane
