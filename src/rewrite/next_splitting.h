#pragma once

#include <string_view>

#include "analysis/line_scratch.h"
#include "text/text.h"

namespace tolvane {

/// The IF edits and, among them in position order, those that turn every NEXT with a list of
/// variables into one NEXT per variable. Each IF edit puts a colon at its place, which ends a
/// list as the line's own colons do. kReadableBehind bytes behind scan's end may be read.
void findNextEdits(std::string_view scan, const LineEdits& ifEdits, LineEdits& edits);

}  // namespace tolvane
