#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace tolvane::testing {

/// True when strace is installed and may trace a child here.
bool canTrace();

/// What a run of the binary under strace gave.
struct TracedResult {
  /// The run itself.
  BinaryResult run;
  /// strace's log of the traced calls, one per line, each behind the process id.
  std::string trace;
  /// True when the log shows the fault injected (a call marked INJECTED or the stop it sent).
  bool injected = false;
};

/// How a traced run is set up.
struct TraceOptions {
  /// The system calls logged; the injected call is always among them.
  std::string traced;
  /// strace's inject expression, such as "fsync:error=EIO:when=1".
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
