#pragma once

#include <string_view>

#include "analysis/run_state.h"

namespace tolvane {

/// The words in front of the count of lines left.
inline constexpr std::string_view kLinesLeft = "Lines left:";

/// Shows "Lines left:" and the number of lines a pass is to read; the cursor stays behind it.
void startLinesLeft(RunState& run);
/// Writes the number of lines still to come behind "Lines left:", over the count before it.
/// Inline: the passes show it after every line.
inline void showLinesLeft(RunState& run) {
  // The count stands right behind the words, so each one overwrites the one before.
  constexpr int kCountColumn = static_cast<int>(kLinesLeft.size()) + 1;
  run.console.showCount(kCountColumn, run.lastLineIndex - run.lineIndex);
}
/// Wipes the counter's row and ends it.
void wipeLinesLeft(RunState& run);

}  // namespace tolvane
