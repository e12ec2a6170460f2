#pragma once

#include <string_view>

#include "rewrite/prepared_line.h"
#include "text/string_literals.h"
#include "text/text.h"

namespace tolvane {

/// Splits a raw source line into line's code, analysis copy and tail, whose texts keep their
/// room from line to line.
void prepareLine(std::string_view rawLine, PreparedLine& line);

}  // namespace tolvane
