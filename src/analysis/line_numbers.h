#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// The line-number word of a run of decimal digits: its value modulo 65536.
uint16_t lineNumberOf(std::string_view digits);
/// Pass 1: records each line's number, shows the progress, stops past 8000 lines.
void scanLineNumbers(RunState& run);
/// The first line index whose number is value, or none.
std::optional<int> findLineIndex(const RunState& run, uint16_t value);

}  // namespace tolvane
