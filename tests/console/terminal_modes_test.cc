// The terminal's modes, taken by the run and given back at every end, seen from a run of the
// binary on a pseudo-terminal.
#include "console/terminal_modes.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "console/pty_screen.h"
#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

using testing::PtyRun;
using testing::rowStarting;
using testing::shownBy;
using testing::TempDir;
using testing::VtScreen;
using testing::waitForRow;

const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";
const char kInputPrompt[] = "Enter name of input file: [*.BAS]  ";

TEST(TerminalModes, ModesAreGivenBackAtANormalEndAndOnEndingSignals) {
  {
    TempDir dir;
    dir.write("PROG.BAS", kProgram);
    PtyRun run(dir.path(), {"PROG.BAS", "OUT.BAS"});
    const termios& before = run.initialModes();
    EXPECT_EQ(run.wait(), 0);
    EXPECT_TRUE(testing::sameModes(before, run.modes()));
    VtScreen vt = shownBy(run);
    EXPECT_TRUE(vt.cursorShown());
    // The message row is followed by an empty one, so the cursor must rest two rows below the
    // message and not on top of it.
    EXPECT_EQ(vt.cursorRow(), rowStarting(vt, "          Processing finished OK!") + 2);
  }
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    PtyRun run(dir.path(), {});
    const termios& before = run.initialModes();
    // Seeing the prompt shows that the program is waiting for an answer. The echo of "PR" then
    // shows that it has taken keys, so the signal strikes in the middle of an answer.
    ASSERT_TRUE(waitForRow(run, kInputPrompt));
    run.type("PR");
    ASSERT_TRUE(waitForRow(run, std::string(kInputPrompt) + "PR"));
    kill(run.pid(), sig);
    // The status tells which signal ended the run: 130 for SIGINT (2), 143 for SIGTERM (15) and
    // 129 for SIGHUP (1).
    EXPECT_EQ(run.wait(), 128 + sig) << sig;
    EXPECT_TRUE(testing::sameModes(before, run.modes())) << sig;
    EXPECT_TRUE(shownBy(run).cursorShown()) << sig;
  }
}

}  // namespace
}  // namespace tolvane
