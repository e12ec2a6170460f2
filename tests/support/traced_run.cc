#include "support/traced_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    size_t name = line.find_first_not_of("0123456789 ");
    size_t open = line.find('(');
    // strace pads the arguments' closing parenthesis out to a column before " = ".
    size_t equals = line.rfind(" = ");
    size_t close = equals == std::string::npos ? equals : line.rfind(')', equals);
    if (name == std::string::npos || open == std::string::npos || close == std::string::npos ||
        open < name || close < open || !std::isalpha(static_cast<unsigned char>(line[name])))
      continue;
    TracedCall call;
    call.name = line.substr(name, open - name);
    call.arguments = line.substr(open + 1, close - open - 1);
    call.result = std::atol(line.c_str() + equals + 3);
    calls.push_back(std::move(call));
  }
  return calls;
}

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
  binary.launcher = {"strace", "-f", "-qq", "-o", logPath};
  if (!options.path.empty()) binary.launcher.insert(binary.launcher.end(), {"-P", options.path});
  std::string traced = options.traced.empty() ? call
                       : call.empty()         ? options.traced
                                              : options.traced + "," + call;
  binary.launcher.insert(binary.launcher.end(), {"-e", "trace=" + traced});
  if (!options.inject.empty())
    binary.launcher.insert(binary.launcher.end(), {"-e", "inject=" + options.inject});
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
