#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// The line-number word of a run of decimal digits: its value modulo 65536. Inline, like
/// findLineIndex: both are asked for every line and every reference.
inline uint16_t lineNumberOf(std::string_view digits) {
  // Unsigned arithmetic wraps modulo 2^32, a multiple of 65536, so the word is cut once.
  uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<uint32_t>(c - '0');
  return static_cast<uint16_t>(value & 0xFFFF);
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
