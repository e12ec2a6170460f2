#pragma once

#include "analysis/line_scratch.h"
#include "text/text.h"

namespace tolvane {

/// Turns every NEXT with a list of variables into one NEXT per variable, in both copies.
void splitNextLists(LineScratch& scratch, Text& codeText, Text& scanText);

}  // namespace tolvane
