/*
 * Starts the countdown row on the console and later blanks it.
 */
#include "analysis/lines_left.h"

#include <string_view>

namespace tolvane {

namespace {

constexpr int kWipedColumns = 50;

}  // namespace

void startLinesLeft(RunState& run) {
  run.console.printText(kLinesLeft);
  // An empty input has lastLineIndex -1 and shows 0.
  run.console.printNumber(run.lastLineIndex + 1);
}

void wipeLinesLeft(RunState& run) {
  run.console.moveToColumn(1);
  run.console.printLine(Text(kWipedColumns, ' '));
}

}  // namespace tolvane
