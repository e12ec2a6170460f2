// The space bar pauses a display-mode run on a real terminal until it is pressed again.
#include <gtest/gtest.h>

#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

using testing::PtyRun;
using testing::TempDir;
using testing::VtScreen;

bool showsRow(const std::string& output, const std::string& text) {
  VtScreen vt(43, 80);
  vt.feed(output);
  for (int r = 1; r <= 43; ++r)
    if (vt.row(r).find(text) != std::string::npos) return true;
  return false;
}

TEST(DisplayPause, SpaceStopsTheCountdownUntilASecondSpace) {
  TempDir dir;
  std::string program;
  for (int i = 1; i <= 40; ++i) program += std::to_string(i * 10) + " PRINT " + std::to_string(i) + "\r\n";
  dir.write("IN.BAS", program);
  PtyRun run(dir.path(), {"in", "out/d"}, 43, 80);
  run.type(" ");  // waiting in the keyboard buffer when the first line has been written

  ASSERT_TRUE(run.waitUntil([](const std::string& out) { return showsRow(out, "10 PRINT 1"); }));
  // Paused behind the first line: no second line comes, and no file is made, while a key other
  // than the space is pressed. (The absence can only be shown over a stretch of time.)
  run.type("x");
  EXPECT_FALSE(run.waitUntil([](const std::string& out) { return showsRow(out, "20 PRINT 2"); }, 700));
  EXPECT_TRUE(showsRow(run.output(), "Lines left: 40 10 PRINT 1"));
  EXPECT_FALSE(dir.exists("OUT.BAS"));

  run.type(" ");
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(showsRow(run.output(), "Processing finished OK!"));
  EXPECT_TRUE(dir.exists("OUT.BAS"));
}

}  // namespace
}  // namespace tolvane
