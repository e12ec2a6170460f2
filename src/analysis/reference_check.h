#pragma once

#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// A line as Pass 2 shows it in a report: TABs as blanks, literals as "<>", folded, cut behind
/// "data"; made into text, whose room is kept.
void checkTextOf(std::string_view line, Text& text);
/// The part of a masked line Pass 2 looks for references in: up to and with the first "data".
std::string_view checkedPart(std::string_view masked);
/// Pass 2 for one line, the line in hand: marks the lines its references name, keeps the
/// references for Pass 3, and reports the undefined ones.
void checkLine(RunState& run, std::string_view line);
/// Pass 2: marks every referenced line, reports and counts every undefined reference, and keeps
/// every reference for Pass 3.
void checkReferences(RunState& run);

}  // namespace tolvane
