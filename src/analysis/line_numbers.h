#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/run_state.h"
#include "text/byte_scan.h"
#include "text/debug_check.h"
#include "text/text.h"

namespace tolvane {

/// The line number a run of decimal digits names: its value modulo 65536, as digitRunAt sums
/// it while it finds the run.
inline uint16_t lineNumberOf(std::string_view digits) {
  DigitRun run = digitRunAt(digits, 0);
  TOLVANE_DEBUG_CHECK(run.length == digits.size());
  return run.number;
}
/// Pass 1: records each line's number, shows the progress, stops past 8000 lines.
void scanLineNumbers(RunState& run);
/// The first line index whose number is value, or none.
inline std::optional<int> findLineIndex(const RunState& run, uint16_t value) {
  int j = run.firstLineOf.empty() ? -1 : run.firstLineOf[value];
  if (j < 0) return std::nullopt;
  return j;
}

}  // namespace tolvane
