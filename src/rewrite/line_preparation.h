#pragma once

#include <string_view>

#include "analysis/line_scratch.h"
#include "text/string_literals.h"
#include "text/text.h"

namespace tolvane {

/// Splits a raw source line into line's code, analysis copy and tail, whose texts keep their
/// room from line to line.
void prepareLine(std::string_view rawLine, PreparedLine& line);

/// Fails in checked builds unless the two copies are aligned; in the others it is nothing.
#ifdef TOLVANE_CHECKED
void checkAligned(const Text& codeText, const Text& scanText);
#else
inline void checkAligned(const Text&, const Text&) {}
#endif

}  // namespace tolvane
