#pragma once

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// Numbers the marked lines 1, 2, 3 in file order and sets the label width.
void numberLabels(RunState& run);
/// "L" and label number n zero-padded to the label width.
Text labelText(const RunState& run, int n);

}  // namespace tolvane
