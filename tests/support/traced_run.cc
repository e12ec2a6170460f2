/*
 * Runs the binary under strace and reads strace's log back. runTraced turns its options into a
 * launcher prefix for runBinary and loads the log from a temporary directory after the run; during
 * the run a watch callback reads the same log to notice a stopped process. tracedCalls splits such
 * a log into calls, and canTrace tells beforehand whether strace works here.
 */
#include "support/traced_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace tolvane::testing {

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The process id in front of the first log line that holds words, or 0.
pid_t pidOfLineWith(const std::string& log, const std::string& words) {
  size_t at = log.find(words);
  if (at == std::string::npos) return 0;
  // Goes back to the start of the matching line, where the process id stands; atol stops at the
  // blank behind its digits.
  size_t start = log.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return static_cast<pid_t>(std::atol(log.c_str() + start));
}

}  // namespace

std::vector<TracedCall> tracedCalls(const std::string& log) {
  std::vector<TracedCall> calls;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    start = end + 1;
    // Skips the process id and its padding: in 812 write(1, "a", 1) = 1 the name starts at index 4
    // and the parenthesis is at 9, which leaves "write".
    size_t name = line.find_first_not_of("0123456789 ");
    size_t open = line.find('(');
    // strace pads the arguments' closing parenthesis out to a column before " = ".
    size_t equals = line.rfind(" = ");
    size_t close = equals == std::string::npos ? equals : line.rfind(')', equals);
    // Notes such as --- SIGCONT ... --- do not begin with a letter, and a call without a result
    // has no " = "; such lines are passed over.
    if (name == std::string::npos || open == std::string::npos || close == std::string::npos ||
        open < name || close < open || !std::isalpha(static_cast<unsigned char>(line[name])))
      continue;
    TracedCall call;
    call.name = line.substr(name, open - name);
    call.arguments = line.substr(open + 1, close - open - 1);
    // The 3 steps over " = ", and atol stops at the first character that is no digit: "-1 EIO
    // (Input/output error)" gives -1.
    call.result = std::atol(line.c_str() + equals + 3);
    calls.push_back(std::move(call));
  }
  return calls;
}

bool canTrace() {
  // Tracing a trivial command also shows a ban on tracing, not just a missing strace (127). The
  // static keeps the answer, so the fork happens once per process.
  static const bool can = [] {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("strace", "strace", "-f", "-o", "/dev/null", "true", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }();
  return can;
}

TracedResult runTraced(const std::string& cwd, const std::vector<std::string>& args,
                       const TraceOptions& options) {
  TempDir logDir;
  std::string logPath = logDir.file("trace");
  // Each injected call is traced too: strace injects only into the calls it traces.
  std::vector<std::string> injections;
  std::string traced = options.traced;
  for (size_t start = 0; start < options.inject.size();) {
    size_t end = std::min(options.inject.find(' ', start), options.inject.size());
    injections.push_back(options.inject.substr(start, end - start));
    // The call's name ends at the first colon: traced "write" with "fsync:error=EIO:when=1"
    // becomes "write,fsync".
    traced +=
        (traced.empty() ? "" : ",") + injections.back().substr(0, injections.back().find(':'));
    start = end + 1;
  }
  BinaryOptions binary = options.binary;
  binary.launcher = {"strace", "-f", "-qq", "-o", logPath};
  if (!options.path.empty()) binary.launcher.insert(binary.launcher.end(), {"-P", options.path});
  if (!traced.empty()) binary.launcher.insert(binary.launcher.end(), {"-e", "trace=" + traced});
  for (const auto& injection : injections)
    binary.launcher.insert(binary.launcher.end(), {"-e", "inject=" + injection});
  bool continued = false;
  // Copied before binary.watch is replaced, so that the caller's own watcher still runs on each
  // pass.
  auto watch = binary.watch;
  binary.watch = [&](RunningBinary& running) {
    if (watch) watch(running);
    if (continued || !options.whileStopped) return;
    // The id has to come from the log, since running.pid() is strace itself.
    pid_t stopped = pidOfLineWith(logDir.read("trace"), "--- stopped by SIGSTOP ---");
    if (stopped == 0) return;
    options.whileStopped(stopped);
    kill(stopped, SIGCONT);
    // The stop line stays in the log, so without this flag each later pass would call whileStopped
    // again.
    continued = true;
  };
  TracedResult result;
  result.run = runBinary(cwd, args, binary);
  result.trace = logDir.read("trace");
  result.injected = contains(result.trace, "(INJECTED)") || (options.whileStopped && continued);
  return result;
}

}  // namespace tolvane::testing
