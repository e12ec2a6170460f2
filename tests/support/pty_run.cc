/*
 * Starts the tolvane binary on a new pseudo-terminal, types to it through the master side and
 * follows it through wait statuses and /proc. Output is read only while waitUntil or wait runs,
 * both by way of gather, and adds up in output_. In a plain run the binary is the direct child
 * pid_; with AsJob a session leader stands between, pid_ is that leader, job_ the binary, and two
 * pipes carry commands and reports. The test keeps the slave side open too, so the modes can still
 * be read after the run.
 */
#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "support/child_run.h"

namespace tolvane::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll takes a negative timeout as no limit at all.
int millisecondsLeft(Clock::time_point deadline) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// In a child set up for the run: becomes the tolvane binary with args.
[[noreturn]] void execBinary(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment = {}) {
  // These two come before the caller's changes, so an entry such as "TERM=dumb" still wins.
  setenv("TERM", "xterm-256color", 1);
  unsetenv("NO_COLOR");
  for (const std::string& change : environment) {
    size_t equals = change.find('=');
    if (equals == std::string::npos)
      unsetenv(change.c_str());
    else
      setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
  }
  // execv wants pointers to writable characters; the copies own them until the new program takes
  // over.
  std::vector<std::string> copies = args;
  std::string program = TOLVANE_BINARY;
  std::vector<char*> argv{program.data()};
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // _exit skips the exit handlers and stdio buffers copied from the test process, which exit would
  // run and flush a second time.
  _exit(127);
}

}  // namespace

void PtyRun::openTerminal(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
  tcgetattr(slave_, &initialModes_);
}

PtyRun::PtyRun(const std::string& cwd, const std::vector<std::string>& args,
               const Options& options) {
  openTerminal(options.rows, options.columns);
  int in[2] = {-1, -1};
  if (options.pipedInput && pipe(in) != 0) std::abort();
  int inputFile = -1;
  if (!options.inputPath.empty()) {
    inputFile = open(options.inputPath.c_str(), O_RDONLY);
    if (inputFile < 0) std::abort();
  }
  int out = -1;
  if (!options.outputFile.empty()) {
    out = open(options.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) std::abort();
  }
  // A write to a pipe whose reader has gone then fails with EPIPE instead of ending the test
  // process. An ignored signal stays ignored through fork and exec, so the binary starts that way
  // too.
  signal(SIGPIPE, SIG_IGN);
  // Typed and piped bytes stand ready before the run starts, however late this process is
  // scheduled again.
  type(options.typedAhead);
  size_t piped = 0;
  if (options.pipedInput) {
    // Nobody reads yet, so a blocking write could wait forever. With a pipe of 65536 bytes, an
    // input of 100000 leaves 34464 to be written after the fork.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    ssize_t put = write(in[1], options.pipedInput->data(), options.pipedInput->size());
    piped = put > 0 ? static_cast<size_t>(put) : 0;
  }
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take one, so setsid must come
    // before TIOCSCTTY.
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    // An input path goes before piped bytes, and those before the terminal.
    dup2(inputFile >= 0 ? inputFile : options.pipedInput ? in[0] : slave_, 0);
    dup2(out >= 0 ? out : slave_, 1);
    dup2(slave_, 2);
    // The child must not keep in[1]: while it held a write end itself, it would never see the end
    // of its input. Unused descriptors are -1 and fall out by the test.
    for (int fd : {master_, slave_, in[0], in[1], out, inputFile})
      if (fd > 2) close(fd);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execBinary(args, options.environment);
  }
  if (out >= 0) close(out);
  if (inputFile >= 0) close(inputFile);
  if (options.pipedInput) {
    // Closed before the blocking write, so that a run that ends early makes it fail rather than
    // wait on a pipe only this process could read.
    close(in[0]);
    fcntl(in[1], F_SETFL, 0);  // the rest, more than the pipe holds, as the run takes it
    ssize_t ignored =
        write(in[1], options.pipedInput->data() + piped, options.pipedInput->size() - piped);
    (void)ignored;
    input_ = in[1];
    if (!options.holdPipedInput) closeInput();
  }
}

void PtyRun::closeInput() {
  if (input_ >= 0) close(input_);
  // With -1 kept here, a second call, such as the destructor's, does nothing.
  input_ = -1;
}

PtyRun::PtyRun(AsJob, const std::string& cwd, const std::vector<std::string>& args) {
  openTerminal(25, 80);
  int report[2], command[2];
  if (pipe(report) != 0 || pipe(command) != 0) std::abort();
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    pid_t child = fork();
    if (child == 0) {
      // Parent and child both set the group, so it exists before either goes on, whichever runs
      // first.
      setpgid(0, 0);
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(slave_, 2);
      for (int fd : {master_, slave_, report[0], report[1], command[0], command[1]}) close(fd);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      execBinary(args);
    }
    setpgid(child, child);
    // Once the job has the foreground, the leader is in the background, where its later tcsetpgrp
    // would otherwise stop it with SIGTTOU.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(slave_, child);
    ssize_t ignored = write(report[1], &child, sizeof child);
    // Like a shell: the job's stops are left to whoever continues it; its end is ours. Asked,
    // the leader takes the terminal's foreground, which puts the job in the background.
    int commands = command[0];
    for (;;) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child && (WIFEXITED(status) || WIFSIGNALED(status)))
        _exit(exitStatusOf(status));
      pollfd p{commands, POLLIN, 0};
      if (poll(&p, 1, 10) <= 0) continue;  // the polling interval
      char c;
      if (read(commands, &c, 1) != 1) {
        // poll passes over a negative descriptor, so from now on it serves only as the 10 ms
        // pause.
        commands = -1;  // the test has gone; the job still ends
        continue;
      }
      tcsetpgrp(slave_, getpgrp());
      // The byte goes back only after the foreground has changed hands; moveJobToBackground waits
      // for it.
      ignored = write(report[1], &c, 1);
      (void)ignored;
    }
  }
  // With this copy closed, the read below ends instead of hanging if the leader dies before
  // reporting. job_ is then -1 and pid() falls back to pid_.
  close(report[1]);
  close(command[0]);
  report_ = report[0];
  command_ = command[1];
  if (read(report_, &job_, sizeof job_) != sizeof job_) job_ = -1;
}

void PtyRun::moveJobToBackground() {
  char c = 'b';
  if (write(command_, &c, 1) != 1 || read(report_, &c, 1) != 1) std::abort();
}

bool PtyRun::waitForStop(int timeoutMs) const {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string path = "/proc/" + std::to_string(pid()) + "/stat";
  for (;;) {
    char stat[512] = {};
    int fd = open(path.c_str(), O_RDONLY);
    ssize_t got = fd >= 0 ? read(fd, stat, sizeof stat - 1) : -1;
    if (fd >= 0) close(fd);
    // The state follows the name in parentheses.
    if (got > 0) {
      // The last parenthesis counts, since the name may hold some itself: in "12 (a) b) T" the
      // state is T.
      const char* close = strrchr(stat, ')');
      if (close && close[1] == ' ' && close[2] == 'T') return true;
    }
    if (millisecondsLeft(deadline) == 0) return false;
    pollfd none{-1, 0, 0};
    poll(&none, 0, 10);  // the polling interval
  }
}

PtyRun::~PtyRun() {
  closeInput();
  // The job is a process of its own, and SIGKILL to the leader does not pass on to it.
  if (job_ > 0) kill(job_, SIGKILL);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  close(slave_);
  if (report_ >= 0) close(report_);
  if (command_ >= 0) close(command_);
}

void PtyRun::type(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(master_, bytes.data(), bytes.size());
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

// At most one poll and one read, so callers loop; a timeout leaves output_ as it was.
void PtyRun::gather(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return;
  char buffer[65536];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got > 0) output_.append(buffer, static_cast<size_t>(got));
}

bool PtyRun::waitUntil(const std::function<bool(const std::string&)>& holds, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The verdict comes before the clock, so even a timeout of 0 judges the output already gathered.
  while (!holds(output_)) {
    int left = millisecondsLeft(deadline);
    if (left == 0) return false;
    gather(std::min(left, 50));
  }
  return true;
}

int PtyRun::wait(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The process is reaped and its number may be given out again, so the destructor must not
      // signal it.
      pid_ = -1;
      // What it wrote last is still in the terminal.
      size_t before;
      // Ends with the first round of 50 ms that adds nothing.
      do {
        before = output_.size();
        gather(50);
      } while (output_.size() != before);
      return exitStatusOf(status);
    }
    if (millisecondsLeft(deadline) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    // Reading between the checks also keeps the binary from blocking on a full terminal.
    gather(20);
  }
}

termios PtyRun::modes() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

// Compared field by field, which leaves out padding and the separate speed fields.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

namespace {

// The call process pid sleeps in and its first three arguments, from /proc/PID/syscall.
struct Call {
  long number = -1;
  unsigned long arguments[3] = {};
};

Call callOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  Call call;
  std::string words[3];
  // For a process that is not blocked the file says "running", which is no number; the fresh Call
  // with number -1 then matches no call.
  if (!(in >> call.number >> words[0] >> words[1] >> words[2])) return Call{};
  // Base 16 accepts the 0x in front: "0x1f4" gives 500.
  for (int i = 0; i < 3; ++i) call.arguments[i] = std::stoul(words[i], nullptr, 16);
  return call;
}

}  // namespace

bool sleepsInTimedPoll(pid_t pid) {
  Call call = callOf(pid);
#ifdef SYS_poll
  // The third argument is the timeout as an int: 500 counts, while 0 (no waiting) and -1 (no
  // limit) do not. The cast restores the sign.
  if (call.number == SYS_poll) return static_cast<int>(call.arguments[2]) > 0;
#endif
  // Here the third argument is a pointer to the time, null when there is no limit.
  return call.number == SYS_ppoll && call.arguments[2] != 0;  // a time bound given
}

bool sleepsInRead(pid_t pid) { return callOf(pid).number == SYS_read; }

}  // namespace tolvane::testing
