#pragma once

#include <string_view>

#include "analysis/line_scratch.h"
#include "text/text.h"

namespace tolvane {

/// The edits, in position order, that turn every one-line IF ... THEN ... ELSE of the line
/// into the statements of a block IF. kReadableBehind bytes behind scan's end may be read.
void findIfEdits(std::string_view scan, LineEdits& edits);

}  // namespace tolvane
