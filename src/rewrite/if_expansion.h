#pragma once

#include "text/text.h"

namespace tolvane {

/// Turns every one-line IF ... THEN ... ELSE of both copies into the statements of a block IF.
void expandIfs(Text& codeText, Text& scanText);

}  // namespace tolvane
