#pragma once

#include <sys/types.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace tolvane::testing {

/// True when strace is installed and may trace a child here.
bool canTrace();

/// What a run of the binary under strace gave.
struct TracedResult {
  BinaryResult run;
  /// strace's log of the traced calls, one per line, each behind the process id.
  std::string trace;
  /// True when the log shows the fault injected (a call marked INJECTED or the stop it sent).
  bool injected = false;
};

/// One system call in strace's log.
struct TracedCall {
  /// The call's name, such as "write".
  std::string name;
  /// Its arguments as strace shows them.
  std::string arguments;
  /// What it gave back (-1 for an error).
  long result = 0;
};

/// The calls of a log in their order; signals and other notes are left out.
std::vector<TracedCall> tracedCalls(const std::string& log);

/// How a traced run is set up.
struct TraceOptions {
  /// The system calls logged (comma-separated); the injected call is always among them.
  std::string traced;
  /// When not empty, only calls that name this path are logged and counted (strace -P).
  std::string path;
  /// strace's inject expressions, such as "fsync:error=EIO:when=1", blank-separated; empty: a
  /// run without a fault.
  std::string inject;
  /// With an inject expression that sends SIGSTOP: called once the binary has stopped, with its
  /// process id; the binary is continued (SIGCONT) when it returns.
  std::function<void(pid_t stopped)> whileStopped;
  /// The rest of the run's options.
  BinaryOptions binary;
};

/// Runs the binary in cwd with args under `strace -f`, injecting one fault.
TracedResult runTraced(const std::string& cwd, const std::vector<std::string>& args,
                       const TraceOptions& options);

}  // namespace tolvane::testing

// In a test body: skips where strace cannot trace; CI installs strace, so there the test fails
// instead of skipping.
#define REQUIRE_STRACE()                                                  \
  do {                                                                    \
    if (!::tolvane::testing::canTrace()) {                                \
      if (std::getenv("CI")) FAIL() << "strace cannot trace here, in CI"; \
      GTEST_SKIP() << "strace cannot trace here";                         \
    }                                                                     \
  } while (0)
