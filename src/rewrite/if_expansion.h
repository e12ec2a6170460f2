#pragma once

#include "analysis/line_scratch.h"
#include "text/text.h"

namespace tolvane {

/// Turns every one-line IF ... THEN ... ELSE of both copies into the statements of a block IF.
void expandIfs(LineScratch& scratch, Text& codeText, Text& scanText);

}  // namespace tolvane
