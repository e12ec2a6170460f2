#include "process/cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "support/child_run.h"
#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runInChild;
using testing::TempDir;

int restoredFd = -1;
void noteRestore() noexcept {
  ssize_t written = write(restoredFd, "restored", 8);
  (void)written;
}

// Each case in a child of its own: a temporary named as pending, then what the run does, then
// a signal.
TEST(Cleanup, AnEndingSignalRemovesThePendingOutputAndEndsAsTheRunStands) {
  struct Case {
    const char* what;
    std::function<void()> then;
    int sig;
    int status;
    bool temporaryLeft;
  };
  const Case cases[] = {
      {"pending", [] {}, SIGTERM, 128 + SIGTERM, false},
      {"pending, a real-time signal", [] {}, SIGRTMIN + 1, 128 + SIGRTMIN + 1, false},
      {"pending, a crash", [] {}, SIGABRT, 128 + SIGABRT, false},
      {"cleared", [] { clearPendingOutput(); }, SIGUSR1, 128 + SIGUSR1, true},
      {"committed",
       [] {
         markOutputCommitted();
         clearPendingOutput();
       },
       SIGTERM, 0, true},
      {"an earlier run's, forgotten",
       [] {
         markOutputCommitted();
         forgetEarlierOutputs();
       },
       SIGHUP, 128 + SIGHUP, true},
      {"ignored signal", [] {}, SIGPIPE, 0, true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write(".tolvane-test", "half");
    dir.write("restored", "");
    auto result = runInChild([&] {
      rlimit noCore{0, 0};  // the crash leaves no core behind
      setrlimit(RLIMIT_CORE, &noCore);
      installSignalCleanup();
      restoredFd = open(dir.file("restored").c_str(), O_WRONLY);
      setTerminalRestore(noteRestore);
      setPendingOutput(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY), ".tolvane-test");
      c.then();
      raise(c.sig);
      return std::string("went on");
    });
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(dir.exists(".tolvane-test"), c.temporaryLeft) << c.what;
    if (c.sig != SIGPIPE) {
      EXPECT_EQ(result.report, "") << c.what;
      EXPECT_EQ(dir.read("restored"), "restored") << c.what << ": the terminal given back";
    } else {
      EXPECT_EQ(result.report, "went on");
    }
  }
}

TEST(Cleanup, TheEmergencyCleanupRemovesThePendingOutputOnce) {
  TempDir dir;
  dir.write(".tolvane-test", "half");
  auto result = runInChild([&] {
    setPendingOutput(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY), ".tolvane-test");
    runEmergencyCleanup();
    // A file of the same name made afterwards is no longer the run's.
    int fd = open(dir.file(".tolvane-test").c_str(), O_WRONLY | O_CREAT, 0600);
    close(fd);
    runEmergencyCleanup();
    return std::string(outputCommitted() ? "committed" : "not committed");
  });
  EXPECT_EQ(result.report, "not committed");
  EXPECT_TRUE(dir.exists(".tolvane-test"));
}

}  // namespace
}  // namespace tolvane
