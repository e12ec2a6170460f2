#pragma once

#include "analysis/run_state.h"
#include "rewrite/prepared_line.h"

namespace tolvane {

/// Replaces every line-number reference of both copies of the line in hand, scratch.line, by
/// its label ("goto " and the label behind "then" and "else"), from what Pass 2 kept of the
/// line, and makes the given edits among them, in one rebuild.
void rewriteReferences(RunState& run, RewriteScratch& scratch, const LineEdits& edits);

}  // namespace tolvane
