// Runs of the real binary, each sent one ending signal at a random moment: before the new file
// is in place the run is broken off and the old file stays; after it the run has finished.
// Never a temporary file left, never a half-written target.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "shell/file_scene.h"
#include "support/run_binary.h"
#include "support/sanitized.h"

namespace tolvane {
namespace {

using testing::numberedLines;
using testing::olderOutput;
using testing::TempDir;

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 200;
constexpr int kWorkers = 2;
constexpr unsigned kSeed = 20261224;
// 32 and 33 are the two the C library keeps for its threads; the crash signals come from
// outside, so once the new file is in place they too find the run finished.
const std::vector<int> kSignals = [] {
  std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, 32, 33, SIGABRT};
  if (!testing::kSanitized) signals.insert(signals.end(), {SIGSEGV, SIGBUS});
  return signals;
}();

// Starts the binary in directory cwd on the shared input; standard streams on the null device.
pid_t start(const std::string& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  std::string program = TOLVANE_BINARY, input = "../IN/IN.BAS", output = "OUT.BAS";
  char* argv[] = {program.data(), input.data(), output.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct RunEnd {
  int signal = 0;
  long delayMicroseconds = 0;
  int status = -1;
  bool newFile = false, oldFile = false;
  std::vector<std::string> entries;
};

TEST(RandomSignals, EachRunHasFinishedOrLeftTheOldFile) {
  // Quit dumps no core into the run directories.
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  TempDir base;
  ASSERT_EQ(mkdir(base.file("IN").c_str(), 0755), 0);
  // About 3.5 MB: Pass 3 writes for some tens of milliseconds.
  const std::string input =
      numberedLines(8000, " FOR I=1 TO 9: IF A THEN PRINT \"X:Y\" ELSE GOSUB 10: NEXT I: A=1 ' " +
                              std::string(400, 'r'));
  base.write("IN/IN.BAS", input);

  // A run without a signal gives the new file and how long a run takes.
  ASSERT_EQ(mkdir(base.file("PLAIN").c_str(), 0755), 0);
  auto began = Clock::now();
  ASSERT_EQ(waitFor(start(base.file("PLAIN"))), 0);
  long runMicroseconds =
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began).count();
  const std::string converted = base.read("PLAIN/OUT.BAS");
  ASSERT_FALSE(converted.empty());

  std::vector<RunEnd> ends(kRuns);
  std::mt19937 random(kSeed);
  for (auto& end : ends) {
    end.signal = kSignals[random() % kSignals.size()];
    // Spread a little past the plain run's length, so that some runs finish first.
    end.delayMicroseconds = static_cast<long>(random() % (runMicroseconds * 5 / 4 + 1));
  }
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i; (i = next++) < kRuns;) {
      RunEnd& end = ends[static_cast<size_t>(i)];
      std::string dir = base.file("R" + std::to_string(i));
      mkdir(dir.c_str(), 0755);
      std::string name = "R" + std::to_string(i) + "/OUT.BAS";
      base.write(name, olderOutput());
      pid_t pid = start(dir);
      if (pid < 0) continue;
      timespec delay{end.delayMicroseconds / 1000000, end.delayMicroseconds % 1000000 * 1000};
      while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
      }
      kill(pid, end.signal);
      end.status = waitFor(pid);
      std::string after = base.read(name);
      end.newFile = after == converted;
      end.oldFile = after == olderOutput();
      for (const auto& e : std::filesystem::directory_iterator(dir))
        end.entries.push_back(e.path().filename());
    }
  };
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) workers.emplace_back(work);
  for (auto& w : workers) w.join();

  int finished = 0, brokenOff = 0;
  for (int i = 0; i < kRuns; ++i) {
    const RunEnd& end = ends[static_cast<size_t>(i)];
    std::string row = "run " + std::to_string(i) + ": signal " + std::to_string(end.signal) +
                      " after " + std::to_string(end.delayMicroseconds) + " us, status " +
                      std::to_string(end.status);
    EXPECT_EQ(end.entries, std::vector<std::string>{"OUT.BAS"}) << row;
    if (end.status == 0) {
      ++finished;
      EXPECT_TRUE(end.newFile) << row << ": finished without the whole new file";
    } else {
      ++brokenOff;
      EXPECT_EQ(end.status, 128 + end.signal) << row;
      EXPECT_TRUE(end.oldFile) << row << ": broken off, but the old file is not intact";
    }
  }
  EXPECT_TRUE(base.read("IN/IN.BAS") == input);
  std::cout << finished << " runs finished, " << brokenOff << " broken off (a plain run took "
            << runMicroseconds << " us)\n";
}

}  // namespace
}  // namespace tolvane
