#pragma once

#include "text/text.h"

namespace tolvane {

/// t with its capitals (ASCII and eight code page 437 letters) folded outside string literals.
Text toLowerOutsideQuotes(const Text& t);
/// toLowerOutsideQuotes in place.
void foldOutsideQuotes(Text& t);
/// Folds every capital of t in place, quotes or not (for texts whose literals are already masked).
void foldAllCapitals(Text& t);

}  // namespace tolvane
