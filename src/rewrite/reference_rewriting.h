#pragma once

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// Replaces every line-number reference of both copies by its label ("goto " and the label
/// behind "then" and "else").
void rewriteReferences(const RunState& run, Text& codeText, Text& scanText);

}  // namespace tolvane
