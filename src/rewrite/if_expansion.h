#pragma once

#include <string_view>

#include "rewrite/prepared_line.h"
#include "text/text.h"

namespace tolvane {

/// The edits, in position order, that turn every one-line IF ... THEN ... ELSE of the line
/// into the statements of a block IF.
void findIfEdits(ScanText scan, LineEdits& edits);

}  // namespace tolvane
