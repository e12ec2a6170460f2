// The ends the signals give, in a child process that set up the cleanup: before the new file is
// in place each ends the process as its signal; after it, a signal from another process finds
// the run finished (status 0), while a fault of the process itself still ends it as the fault.
// Each end gives the terminal back and removes only the output still pending.
#include "process/cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "support/child_run.h"
#include "support/run_binary.h"
#include "support/sanitized.h"

namespace tolvane {
namespace {

// Makes the file pending in dir the output an ending signal must remove.
void pendingOutputIn(const testing::TempDir& dir) {
  dir.write("pending", "half written");
  setPendingOutput(open(dir.path().c_str(), O_RDONLY | O_DIRECTORY), "pending");
}

// Sends sig to the calling process from a process of its own, with kill or with sigqueue.
void sendFromAnotherProcess(int sig, bool queued) {
  pid_t target = getpid();
  if (fork() == 0) {
    if (queued) {
      sigqueue(target, sig, sigval{7});
    } else {
      kill(target, sig);
    }
    _exit(0);
  }
}

struct EndCase {
  const char* name;
  bool committed;
  // Brings the signal about in the child.
  void (*cause)();
  int status;
  // Only where the sanitizers leave the signal to the cleanup.
  bool sanitizerOwns = false;
};

class SignalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(SignalEnd, EndsAsItsCauseSays) {
  const EndCase& c = GetParam();
  if (c.sanitizerOwns && testing::kSanitized) GTEST_SKIP() << "the sanitizer reports this itself";
  testing::TempDir dir;
  auto end = testing::runInChild([&c, &dir] {
    installSignalCleanup();
    pendingOutputIn(dir);
    if (c.committed) markOutputCommitted();
    c.cause();
    for (int i = 0; i < 500; ++i) usleep(10000);  // the signal comes meanwhile
    return std::string("not ended");
  });
  EXPECT_EQ(end.status, c.status);
  EXPECT_EQ(end.report, "");
  EXPECT_FALSE(dir.exists("pending")) << "the cleanup did not run";
}

volatile int* volatile nowhere = nullptr;

INSTANTIATE_TEST_SUITE_P(
    Cleanup, SignalEnd,
    ::testing::Values(
        EndCase{"KilledWithSegfaultAfterTheRename", true,
                [] { sendFromAnotherProcess(SIGSEGV, false); }, 0, true},
        EndCase{"QueuedBusErrorAfterTheRename", true, [] { sendFromAnotherProcess(SIGBUS, true); },
                0, true},
        EndCase{"KilledWithAbortAfterTheRename", true,
                [] { sendFromAnotherProcess(SIGABRT, false); }, 0},
        EndCase{"KilledWithAbortBeforeTheRename", false,
                [] { sendFromAnotherProcess(SIGABRT, false); }, 128 + SIGABRT},
        EndCase{"OwnAbortAfterTheRename", true, [] { std::abort(); }, 128 + SIGABRT},
        EndCase{"OwnFaultAfterTheRename", true, [] { *nowhere = 1; }, 128 + SIGSEGV, true},
        EndCase{"ThreadSignal32BeforeTheRename", false, [] { sendFromAnotherProcess(32, false); },
                160},
        EndCase{"ThreadSignal33AfterTheRename", true, [] { sendFromAnotherProcess(33, true); }, 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Held, the two signals the C library keeps for its threads wait as the others do, and come once
// they are let go.
TEST(Cleanup, TheThreadSignalsAreHeldWithTheOthers) {
  testing::TempDir dir;
  auto end = testing::runInChild([&dir] {
    installSignalCleanup();
    pendingOutputIn(dir);
    {
      EndingSignalsHeld held;
      kill(getpid(), 32);
      usleep(100000);
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, 32) != 1) return std::string("signal 32 was not held");
      if (!dir.exists("pending")) return std::string("the held signal ended the process");
    }
    return std::string("not ended");
  });
  EXPECT_EQ(end.status, 160);
  EXPECT_EQ(end.report, "");
  EXPECT_FALSE(dir.exists("pending")) << "the cleanup did not run";
}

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
    testing::TempDir dir;
    dir.write(".tolvane-test", "half");
    dir.write("restored", "");
    auto result = testing::runInChild([&] {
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
  testing::TempDir dir;
  dir.write(".tolvane-test", "half");
  auto result = testing::runInChild([&] {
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
