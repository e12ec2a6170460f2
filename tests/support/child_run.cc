/*
 * Runs a function in a forked child and brings its text back through a pipe, with a time limit.
 * The child may first give up root, then writes its report and exits; the parent reads until the
 * pipe closes or time runs out, and only then collects the exit status.
 */
#include "support/child_run.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "text/failure.h"

namespace tolvane::testing {

namespace {

constexpr uid_t kNobody = 65534;

void writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

}  // namespace

// A child that exits with 3 gives 3; one killed by signal 9 gives 137.
int exitStatusOf(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

bool dropToNobody() {
  if (geteuid() != 0) return true;
  // Groups go first and the user last, since after setuid the process may no longer change its
  // groups.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

ChildResult runInChild(const std::function<std::string()>& body, int timeoutSeconds,
                       bool unprivileged) {
  int channel[2];
  if (pipe(channel) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    if (unprivileged && !dropToNobody()) _exit(3);
    std::string report;
    try {
      report = body();
    } catch (const Failure& failure) {
      report = failure.what();
    }
    writeAll(channel[1], report);
    // Leaves without running the exit handlers or flushing the stream buffers copied from the
    // parent.
    _exit(0);
  }
  // While the parent held this end open, read would never report the end of the pipe.
  close(channel[1]);
  ChildResult result;
  std::string report;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  bool killed = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    pollfd p{channel[0], POLLIN, 0};
    // A timeout or an interrupted wait goes back to the deadline check above.
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    ssize_t got = read(channel[0], buffer, sizeof buffer);
    if (got <= 0) break;
    report.append(buffer, static_cast<size_t>(got));
  }
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = exitStatusOf(status);
  result.finished = !killed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.report = report;
  return result;
}

}  // namespace tolvane::testing
