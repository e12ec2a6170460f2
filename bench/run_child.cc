// Runs a command once and writes "seconds status peak-KiB" to standard error: its wall time,
// its exit status and its peak resident memory. A small process of its own, so that the peak
// the kernel reports for the child (which counts the forked image too) is the command's.
//
// Usage: run_child [--quiet | --pipe] COMMAND [ARGUMENT...]   (--quiet: standard output to
// /dev/null; --pipe: standard output to a pipe this launcher drains; the command's standard error
// always goes to /dev/null)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  int first = 1;
  bool quiet = argc > 1 && std::strcmp(argv[1], "--quiet") == 0;
  bool piped = argc > 1 && std::strcmp(argv[1], "--pipe") == 0;
  if (quiet || piped) ++first;
  if (first >= argc) {
    std::fprintf(stderr, "usage: run_child [--quiet | --pipe] COMMAND [ARGUMENT...]\n");
    return 2;
  }
  int ends[2] = {-1, -1};
  if (piped && pipe(ends) != 0) return 2;
  timespec start{}, end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    // Standard error carries the figures, so the command's own goes nowhere.
    int null = open("/dev/null", O_WRONLY);
    if (quiet) dup2(null, 1);
    if (piped) {
      dup2(ends[1], 1);
      close(ends[0]);
      close(ends[1]);
    }
    dup2(null, 2);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  if (piped) {
    close(ends[1]);
    char sink[65536];
    while (read(ends[0], sink, sizeof sink) > 0) {
    }
    close(ends[0]);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 2;
  clock_gettime(CLOCK_MONOTONIC, &end);
  double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                   static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::fprintf(stderr, "%.6f %d %ld\n", seconds, code, usage.ru_maxrss);
  return 0;
}
