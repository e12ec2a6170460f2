#pragma once

#include "analysis/run_state.h"

namespace tolvane {

/// Pass 3 for the next source line: its label line, tail line and statement lines.
void convertLine(RunState& run);

}  // namespace tolvane
