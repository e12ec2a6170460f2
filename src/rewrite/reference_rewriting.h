#pragma once

#include "analysis/run_state.h"

namespace tolvane {

/// Replaces every line-number reference of both copies of the line in hand by its label
/// ("goto " and the label behind "then" and "else"), from what Pass 2 kept of the line.
void rewriteReferences(RunState& run, PreparedLine& line);

}  // namespace tolvane
