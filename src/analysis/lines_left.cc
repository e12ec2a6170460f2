#include "analysis/lines_left.h"

#include <string_view>

namespace tolvane {

namespace {

constexpr std::string_view kLinesLeft = "Lines left:";
// The count stands right behind the words, so each one overwrites the one before.
constexpr int kCountColumn = static_cast<int>(kLinesLeft.size()) + 1;
constexpr int kWipedColumns = 50;

}  // namespace

void startLinesLeft(RunState& run) {
  run.console.printText(kLinesLeft);
  run.console.printNumber(run.lastLineIndex + 1);
}

void showLinesLeft(RunState& run) {
  run.console.showCount(kCountColumn, run.lastLineIndex - run.lineIndex);
}

void wipeLinesLeft(RunState& run) {
  run.console.moveToColumn(1);
  run.console.printLine(Text(kWipedColumns, ' '));
}

}  // namespace tolvane
