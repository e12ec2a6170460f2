#pragma once

#include "text/text.h"

namespace tolvane {

/// Turns every one-line IF ... THEN ... ELSE of both copies into the statements of a block IF.
void expandIfs(Text& codeText, Text& scanText);
/// Turns every NEXT with a list of variables into one NEXT per variable, in both copies.
void splitNextLists(Text& codeText, Text& scanText);

}  // namespace tolvane
