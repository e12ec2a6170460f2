#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// The line-number word of a run of decimal digits: its value modulo 65536. The readers of
/// the passes sum the digits as they find them, and give this word.
inline uint16_t lineNumberOf(std::string_view digits) {
  // Unsigned arithmetic wraps modulo 2^32, a multiple of 65536, so the word is cut once.
  uint32_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<uint32_t>(c - '0');
  return static_cast<uint16_t>(value & 0xFFFF);
}
/// A run of digits: how many, and their line-number word as lineNumberOf gives it; for a run of
/// at most nine digits also their value.
struct DigitRun {
  size_t length;
  uint16_t number;
  uint32_t value = 0;
};
/// The run of digits at p of text (none when p holds no digit). Where eight bytes are left, a
/// run shorter than that is found and summed in those eight at once, in place of a step per
/// digit; else digit by digit. Inlined into the cold list walk too, where a call costs more.
[[gnu::always_inline]] inline DigitRun digitRunAt(std::string_view text, size_t p) {
  const char* bytes = text.data();
  if (p + 8 <= text.size()) {
    uint64_t eight;
    std::memcpy(&eight, bytes + p, 8);
    // A digit becomes its value 0 to 9; any other byte has its high bit set, or comes to 128
    // or more when 118 is added to its other bits.
    uint64_t values = eight ^ 0x3030303030303030;
    uint64_t notDigit =
        (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
    if (notDigit != 0) {
      auto length = static_cast<size_t>(std::countr_zero(notDigit)) / 8;
      if (length == 0) return {0, 0, 0};
      // The run moved up to the high bytes, the zero bytes below it standing for leading zeros
      // (the first digit lies lowest, as in memory); then neighbours, pairs and fours are
      // joined with one multiplication each.
      uint64_t v = values << (64 - 8 * length);
      v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
      v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
      v = (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
      return {length, static_cast<uint16_t>(v & 0xFFFF), static_cast<uint32_t>(v)};
    }
  }
  // Summed as lineNumberOf sums them, while their end is looked for.
  size_t q = p;
  uint32_t value = 0;
  for (; q < text.size() && isDigit(bytes[q]); ++q)
    value = value * 10 + static_cast<uint32_t>(bytes[q] - '0');
  return {q - p, static_cast<uint16_t>(value & 0xFFFF), value};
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
