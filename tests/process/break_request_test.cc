#include "process/break_request.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "support/child_run.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runInChild;
using testing::TempDir;

// In a child, as the state is the process's own.
TEST(BreakRequest, CtrlCIsLeftToTheRunOnlyWhileItTakesItsBreaks) {
  auto result = runInChild([] {
    std::string seen;
    seen += leaveBreakToTheRun() ? "left" : "not left";
    seen += breakAsked() ? " asked" : " not asked";
    takeBreaksInTheRun(true);
    seen += leaveBreakToTheRun() ? ", left" : ", not left";
    seen += breakAsked() ? " asked" : " not asked";
    clearBreak();
    seen += breakAsked() ? ", asked" : ", cleared";
    takeBreaksInTheRun(false);
    seen += leaveBreakToTheRun() ? ", left" : ", not left";
    return seen;
  });
  EXPECT_EQ(result.report, "not left not asked, left asked, cleared, not left");
}

TEST(BreakRequest, AnEndingSignalIsToldInOneLineOnStandardErrorOnlyWhenAsked) {
  TempDir dir;
  const std::string errors = dir.file("errors");
  auto result = runInChild([&] {
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    noteEndingSignal(SIGTERM);  // not asked for yet
    noteEndingSignals();
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGRTMIN + 2}) noteEndingSignal(sig);
    return std::string();
  });
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(dir.read("errors"),
            "tolvane: ended by SIGTERM\ntolvane: *Break*\n"
            "tolvane: ended by SIGHUP\ntolvane: ended by SIGUSR1\n"
            "tolvane: ended by signal " +
                std::to_string(SIGRTMIN + 2) + "\n");
}

}  // namespace
}  // namespace tolvane
