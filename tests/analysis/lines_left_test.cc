#include "analysis/lines_left.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_run_state.h"

namespace tolvane {
namespace {

TEST(LinesLeft, CountsDownOverItselfAndIsWipedAtTheEnd) {
  testing::MemoryRunState state;
  RunState& run = state.run;
  const Screen& screen = run.console.screen();
  run.lastLineIndex = 1000;
  startLinesLeft(run);
  const int row = screen.cursorRow();
  EXPECT_EQ(screen.rowText(row), "Lines left: 1001");
  // Each count stands where the one before stood, also when it has a digit fewer.
  for (int line = 0; line <= 1000; ++line) {
    run.lineIndex = line;
    showLinesLeft(run);
    EXPECT_EQ(screen.rowText(row), "Lines left: " + std::to_string(1000 - line)) << line;
  }
  wipeLinesLeft(run);
  EXPECT_EQ(screen.rowText(row), "");
  EXPECT_EQ(screen.cursorRow(), row + 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
}  // namespace tolvane
