#pragma once

#include <string_view>

#include "rewrite/prepared_line.h"
#include "text/text.h"

namespace tolvane {

/// The IF edits and, among them in position order, those that turn every NEXT with a list of
/// variables into one NEXT per variable. Each IF edit puts a colon at its place, which ends a
/// list as the line's own colons do.
void findNextEdits(ScanText scan, const LineEdits& ifEdits, LineEdits& edits);

}  // namespace tolvane
