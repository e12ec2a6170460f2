#pragma once

#include "files/line_files.h"
#include "text/text.h"

namespace tolvane::testing {

/// The next line of input file n, as a text of its own.
Text readLine(LineFiles& files, int n);
/// True when file n is open, for input or for output.
bool isOpen(LineFiles& files, int n);

}  // namespace tolvane::testing
