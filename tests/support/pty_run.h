#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::testing {

/// The tolvane binary running on a pseudo-terminal of its own, its output gathered as it comes.
class PtyRun {
 public:
  /// How the binary meets the terminal.
  struct Options {
    int rows = 25;
    int columns = 80;
    /// Standard input is a pipe holding these bytes instead of the terminal.
    std::optional<std::string> pipedInput;
    /// The pipe stays open behind them until closeInput() (or the end).
    bool holdPipedInput = false;
    /// When not empty, standard output goes to this file instead of the terminal.
    std::string outputFile;
    /// Typed on the keyboard before the binary starts: waiting for its first look at the keys.
    std::string typedAhead;
    /// When not empty, standard input is this path (a directory too) opened for reading instead
    /// of the terminal.
    std::string inputPath;
    /// Changes to the binary's environment: "NAME=value" sets, "NAME" alone removes. Before
    /// them TERM is set to an xterm's and NO_COLOR removed, whatever the tests ran under.
    std::vector<std::string> environment;
  };
  /// Starts the binary in directory cwd with args on a terminal as options say.
  PtyRun(const std::string& cwd, const std::vector<std::string>& args, const Options& options);
  /// Starts the binary in directory cwd with args on a terminal of rows x columns; with
  /// pipedInput its standard input is a pipe holding those bytes instead of the terminal.
  PtyRun(const std::string& cwd, const std::vector<std::string>& args, int rows = 25,
         int columns = 80, std::optional<std::string> pipedInput = std::nullopt)
      : PtyRun(cwd, args, Options{rows, columns, std::move(pipedInput), false, "", "", "", {}}) {}
  /// As above, but the binary runs as the foreground job of a session leader that waits for it,
  /// as under a shell with job control, so that Ctrl+Z can stop it.
  struct AsJob {};
  PtyRun(AsJob, const std::string& cwd, const std::vector<std::string>& args);
  /// Kills the binary if it still runs.
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  /// Types bytes on the terminal's keyboard.
  void type(std::string_view bytes);
  /// Ends a piped standard input held open.
  void closeInput();
  /// Gathers output until holds(output) is true or timeoutMs pass; the last verdict.
  bool waitUntil(const std::function<bool(const std::string&)>& holds, int timeoutMs = 10000);
  /// Gathers output until it holds text.
  bool waitForText(const std::string& text, int timeoutMs = 10000) {
    return waitUntil([&](const std::string& out) { return out.find(text) != std::string::npos; },
                     timeoutMs);
  }
  /// Waits for the end: the exit status, 128 + the signal that ended it, or -1 when it had to be
  /// killed after timeoutMs.
  int wait(int timeoutMs = 10000);
  /// Everything the binary wrote to the terminal so far.
  const std::string& output() const { return output_; }
  /// The terminal's modes as they stand now.
  termios modes() const;
  /// The terminal's modes before the binary started.
  const termios& initialModes() const { return initialModes_; }
  /// The binary's process id.
  pid_t pid() const { return job_ > 0 ? job_ : pid_; }
  /// As a shell's bg: the session leader takes the terminal's foreground, the job runs on behind
  /// it (with AsJob only).
  void moveJobToBackground();
  /// True once the binary is stopped, polling up to timeoutMs.
  bool waitForStop(int timeoutMs = 10000) const;

 private:
  /// Opens the terminal pair at the size given and notes the modes it starts with.
  void openTerminal(int rows, int columns);
  void gather(int timeoutMs);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  pid_t job_ = -1;
  int input_ = -1;
  int report_ = -1;
  int command_ = -1;
  termios initialModes_{};
  std::string output_;
};

/// True when two sets of terminal modes are the same in every flag and control character.
bool sameModes(const termios& a, const termios& b);
/// True while process pid sleeps in a poll with a time bound, as a run waiting for its next
/// key does (a pass only ever looks without waiting).
bool sleepsInTimedPoll(pid_t pid);
/// True while process pid sleeps in a read, as a run waiting for a line of its input does.
bool sleepsInRead(pid_t pid);

}  // namespace tolvane::testing
