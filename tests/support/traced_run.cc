#include "support/traced_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
  size_t start = log.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return static_cast<pid_t>(std::atol(log.c_str() + start));
}

}  // namespace

bool canTrace() {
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
  std::string call = options.inject.substr(0, options.inject.find(':'));
  BinaryOptions binary = options.binary;
  binary.launcher = {"strace",
                     "-f",
                     "-qq",
                     "-o",
                     logPath,
                     "-e",
                     "trace=" + (options.traced.empty() ? call : options.traced + "," + call),
                     "-e",
                     "inject=" + options.inject};
  bool continued = false;
  auto watch = binary.watch;
  binary.watch = [&](RunningBinary& running) {
    if (watch) watch(running);
    if (continued || !options.whileStopped) return;
    pid_t stopped = pidOfLineWith(logDir.read("trace"), "--- stopped by SIGSTOP ---");
    if (stopped == 0) return;
    options.whileStopped(stopped);
    kill(stopped, SIGCONT);
    continued = true;
  };
  TracedResult result;
  result.run = runBinary(cwd, args, binary);
  result.trace = logDir.read("trace");
  result.injected = contains(result.trace, "(INJECTED)") || (options.whileStopped && continued);
  return result;
}

}  // namespace tolvane::testing
