#pragma once

#include "analysis/run_state.h"

namespace tolvane {

/// Shows "Lines left:" and the number of lines a pass is to read; the cursor stays behind it.
void startLinesLeft(RunState& run);
/// Writes the number of lines still to come behind "Lines left:", over the count before it.
void showLinesLeft(RunState& run);
/// Wipes the counter's row and ends it.
void wipeLinesLeft(RunState& run);

}  // namespace tolvane
