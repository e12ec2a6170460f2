#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace tolvane::testing {

/// What a run of the real binary gave.
struct BinaryResult {
  /// The exit status, or 128 + the signal that ended it; -1 when it had to be killed.
  int status = -1;
  /// Everything it wrote to standard output.
  std::string output;
  /// Everything it wrote to standard error.
  std::string errors;
};

/// Runs the tolvane binary in directory cwd with these arguments, standard input fed from
/// input, and standard output captured; kills it after timeoutSeconds.
BinaryResult runBinary(const std::string& cwd, const std::vector<std::string>& args,
                       const std::string& input = "", int timeoutSeconds = 30);

/// The binary while it runs, as a watcher sees it.
class RunningBinary {
 public:
  RunningBinary(pid_t pid, const std::string& output, int& inputFd)
      : pid_(pid), output_(output), inputFd_(inputFd) {}
  pid_t pid() const { return pid_; }
  /// Everything it has written to standard output so far.
  const std::string& output() const { return output_; }
  void signal(int sig) const;
  /// Ends its standard input (what was to be fed has been written already).
  void closeInput();

 private:
  pid_t pid_;
  const std::string& output_;
  int& inputFd_;
};

/// How the binary is started and watched.
struct BinaryOptions {
  /// Bytes fed to its standard input.
  std::string input;
  /// It is killed after this many seconds.
  int timeoutSeconds = 30;
  /// Standard input is closed: file descriptor 0 is not open at all.
  bool stdinClosed = false;
  /// When not empty, standard input is this path (a directory too) opened for reading, in place
  /// of the pipe that feeds input.
  std::string inputPath;
  /// Standard output is closed: file descriptor 1 is not open at all.
  bool stdoutClosed = false;
  /// Standard input stays open behind input until the watcher closes it (or the run ends).
  bool holdInputOpen = false;
  /// When not negative, the largest file it may write (RLIMIT_FSIZE), in bytes.
  long long fileSizeLimit = -1;
  /// When not negative, the largest address space it may have (RLIMIT_AS), in bytes.
  long long addressSpaceLimit = -1;
  /// Started by root, it runs as user nobody, so that permission bits bind it.
  bool unprivileged = false;
  /// When not empty, the command that starts the binary: the binary's path and arguments follow
  /// it (strace and its options). Then the process run and signalled is that command.
  std::vector<std::string> launcher;
  /// Called every few milliseconds while it runs.
  std::function<void(RunningBinary&)> watch;
};

/// The exit status of a child that could not become user nobody.
inline constexpr int kCannotDropPrivileges = 125;

/// Runs the tolvane binary in directory cwd with these arguments as options say.
BinaryResult runBinary(const std::string& cwd, const std::vector<std::string>& args,
                       const BinaryOptions& options);

/// A fresh empty directory that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  /// The path of name inside it.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  /// Writes bytes to name inside it.
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of name inside it ("" when missing).
  std::string read(const std::string& name) const;
  /// True when name exists inside it.
  bool exists(const std::string& name) const;
  /// The names of all entries, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

}  // namespace tolvane::testing
