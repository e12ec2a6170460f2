#pragma once

#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// A line as Pass 2 shows it in a report: TABs as blanks, literals as "<>", folded, cut behind
/// the first "data" from where the tail that no code follows begins; made into text, whose
/// room is kept.
void checkTextOf(std::string_view line, Text& text);
/// Pass 2 for one line, the line in hand: marks the lines its references name, keeps the
/// references for Pass 3, and reports the undefined ones.
void checkLine(RunState& run, std::string_view line);
/// Pass 2: marks every referenced line, reports and counts every undefined reference, and keeps
/// every reference for Pass 3.
void checkReferences(RunState& run);

}  // namespace tolvane
