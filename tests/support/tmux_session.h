#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tolvane::testing {

/// A command running in a pane of a tmux server of its own (private socket, no user
/// configuration), for tests against a real terminal.
class TmuxSession {
 public:
  /// True when tmux can be run here.
  static bool available();
  /// Starts command (a shell command line) in directory cwd in a columns x rows pane.
  TmuxSession(const std::string& cwd, const std::string& command, int columns, int rows);
  /// Ends the server and everything in it.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  /// The pane's rows as they stand (with colours: the SGR sequences tmux gives for them).
  std::vector<std::string> capture(bool withColours = false) const;
  /// The pane's scrollback, oldest row first, and then its rows.
  std::vector<std::string> readBack() const;
  /// Polls the pane until holds(rows) is true or timeoutMs pass; the last verdict.
  bool waitUntil(const std::function<bool(const std::vector<std::string>&)>& holds,
                 int timeoutMs = 10000) const;
  /// Sends keys in tmux's names ("Enter", "Home", "C-c") or as literal text.
  void sendKeys(const std::vector<std::string>& keys) const;

 private:
  std::string tmux() const;

  std::string socket_;
};

/// A text quoted for the shell.
std::string shellQuoted(const std::string& text);

}  // namespace tolvane::testing
