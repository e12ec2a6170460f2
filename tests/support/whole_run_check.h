#pragma once

#include <string>
#include <string_view>

namespace tolvane::testing {

/// Converts bytes as an input file in memory, twice plainly and once in display mode, and
/// checks what every run must give: the same result each time, a finished run or one of the
/// converter's stops with its words, an intact input, an older output replaced only by a
/// finished run, well-formed output lines and a sane screen. Names the first property that does
/// not hold; empty when all hold.
std::string checkWholeRun(std::string_view bytes);

}  // namespace tolvane::testing
