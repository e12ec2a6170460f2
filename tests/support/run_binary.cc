#include "support/run_binary.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/child_run.h"

namespace tolvane::testing {

namespace {

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execBinary(const std::string& cwd, char* const* argv, int in, int out, int errors,
                             const BinaryOptions& options) {
  dup2(errors, 2);
  // A pipe end that already had the number keeps its close-on-exec mark through dup2.
  if (options.stdinClosed) {
    close(0);
  } else if (!options.inputPath.empty()) {
    int opened = open(options.inputPath.c_str(), O_RDONLY);
    if (opened < 0) _exit(126);
    dup2(opened, 0);
    close(opened);
  } else {
    dup2(in, 0);
    fcntl(0, F_SETFD, 0);
  }
  if (options.stdoutClosed) {
    close(1);
  } else {
    dup2(out, 1);
    fcntl(1, F_SETFD, 0);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) signal(sig, SIG_DFL);
  if (options.fileSizeLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                 static_cast<rlim_t>(options.fileSizeLimit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
  }
  if (options.addressSpaceLimit >= 0) {
    rlimit limit{static_cast<rlim_t>(options.addressSpaceLimit),
                 static_cast<rlim_t>(options.addressSpaceLimit)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
  }
  if (!options.launcher.empty()) {
    // A sanitizer build's leak check cannot run under a tracer and would fail every traced run.
    std::string asan = "detect_leaks=0";
    if (const char* given = getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execvp(argv[0], argv);
    _exit(127);
  }
  // Opened while still privileged: the build tree may lie where user nobody cannot look.
  int binary = open(argv[0], O_RDONLY | O_CLOEXEC);
  if (binary < 0) _exit(127);
  if (options.unprivileged && !dropToNobody()) _exit(kCannotDropPrivileges);
  if (chdir(cwd.c_str()) != 0) _exit(126);
  fexecve(binary, argv, environ);
  _exit(127);
}

}  // namespace

void RunningBinary::signal(int sig) const { kill(pid_, sig); }

void RunningBinary::closeInput() {
  if (inputFd_ >= 0) close(inputFd_);
  inputFd_ = -1;
}

BinaryResult runBinary(const std::string& cwd, const std::vector<std::string>& args,
                       const std::string& input, int timeoutSeconds) {
  BinaryOptions options;
  options.input = input;
  options.timeoutSeconds = timeoutSeconds;
  return runBinary(cwd, args, options);
}

BinaryResult runBinary(const std::string& cwd, const std::vector<std::string>& args,
                       const BinaryOptions& options) {
  std::vector<std::string> copies = options.launcher;
  copies.push_back(TOLVANE_BINARY);
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
  // Standard error goes to a file of its own, read once the run is over.
  FILE* errorFile = std::tmpfile();
  if (!errorFile) std::abort();
  int errorFd = fileno(errorFile);
  fcntl(errorFd, F_SETFD, FD_CLOEXEC);
  signal(SIGPIPE, SIG_IGN);
  int inputFd = in[1];
  fcntl(inputFd, F_SETFL, O_NONBLOCK);
  size_t fed = 0;
  // What the pipe takes stands in it before the run starts, however late this process is
  // scheduled again: a run that looks for a key at once finds it.
  auto feed = [&] {
    while (inputFd >= 0 && fed < options.input.size()) {
      ssize_t put = write(inputFd, options.input.data() + fed, options.input.size() - fed);
      if (put <= 0) return put == 0 || errno == EAGAIN || errno == EINTR;
      fed += static_cast<size_t>(put);
    }
    return true;
  };
  feed();
  pid_t pid = fork();
  if (pid < 0) std::abort();
  if (pid == 0) execBinary(cwd, argv.data(), in[0], out[1], errorFd, options);
  close(in[0]);
  close(out[1]);

  BinaryResult result;
  RunningBinary watched(pid, result.output, inputFd);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  char buffer[65536];
  int outputFd = out[0];
  int status = 0;
  bool exited = false;
  // Until it has exited and its standard output has ended (it may have closed that early).
  while (!exited || outputFd >= 0) {
    // Feed what the pipe takes; end the input once it is all fed, unless it is to be held.
    if (!feed()) watched.closeInput();
    if (inputFd >= 0 && fed >= options.input.size() && !options.holdInputOpen) watched.closeInput();
    if (options.watch && !exited) options.watch(watched);

    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) {
      if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
      if (outputFd >= 0) close(outputFd);
      watched.closeInput();
      std::fclose(errorFile);
      result.status = -1;
      return result;
    }
    int wait =
        options.watch || outputFd < 0 || (inputFd >= 0 && fed < options.input.size()) ? 5 : 1000;
    if (outputFd >= 0) {
      pollfd p{outputFd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(std::min<long long>(left, wait))) > 0) {
        ssize_t got = read(outputFd, buffer, sizeof buffer);
        if (got > 0) {
          result.output.append(buffer, static_cast<size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          close(outputFd);
          outputFd = -1;
        }
      }
    } else {
      poll(nullptr, 0, static_cast<int>(std::min<long long>(left, wait)));
    }
    if (!exited && waitpid(pid, &status, WNOHANG) == pid) exited = true;
  }
  watched.closeInput();
  result.status = exitStatusOf(status);
  char chunk[4096];
  for (ssize_t got;
       (got = pread(errorFd, chunk, sizeof chunk, static_cast<off_t>(result.errors.size()))) > 0;)
    result.errors.append(chunk, static_cast<size_t>(got));
  std::fclose(errorFile);
  return result;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tolvane-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream(file(name), std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::exists(const std::string& name) const {
  struct stat st;
  return lstat(file(name).c_str(), &st) == 0;
}

std::vector<std::string> TempDir::entries() const {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path_))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tolvane::testing
