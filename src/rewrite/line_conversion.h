#pragma once

#include "analysis/run_state.h"
#include "rewrite/prepared_line.h"

namespace tolvane {

/// Pass 3 for the next source line: its label line, tail line and statement lines, made in
/// the room of scratch.
void convertLine(RunState& run, RewriteScratch& scratch);

}  // namespace tolvane
