/*
 * Drives a detached tmux server through shell commands, so that a test can type into a program and
 * read its pane as text. The constructor fixes a socket name, and later commands reach the same
 * server through the prefix that tmux() builds from it. Reads go through popen and are split into
 * rows; waitUntil() repeats such a read until a condition holds.
 */
#include "support/tmux_session.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace tolvane::testing {

namespace {

std::string runCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), got);
  pclose(pipe);
  return out;
}

}  // namespace

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
  // escaped quote and opens it again: a'b becomes 'a'\''b'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool TmuxSession::available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& cwd, const std::string& command, int columns,
                         int rows) {
  static std::atomic<int> count{0};
  // The process id keeps test processes running side by side apart, the counter the sessions
  // within one process.
  socket_ = "tolvane-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  std::system((tmux() + " new-session -d -x " + std::to_string(columns) + " -y " +
               std::to_string(rows) + " -c " + shellQuoted(cwd) + " " + shellQuoted(command))
                  .c_str());
}

TmuxSession::~TmuxSession() { std::system((tmux() + " kill-server >/dev/null 2>&1").c_str()); }

std::string TmuxSession::tmux() const { return "tmux -f /dev/null -L " + socket_; }

namespace {

std::vector<std::string> rowsOf(const std::string& out) {
  std::vector<std::string> rows;
  std::istringstream in(out);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

}  // namespace

std::vector<std::string> TmuxSession::capture(bool withColours) const {
  return rowsOf(
      runCommand(tmux() + " capture-pane -p" + (withColours ? " -e" : "") + " 2>/dev/null"));
}

std::vector<std::string> TmuxSession::readBack() const {
  return rowsOf(runCommand(tmux() + " capture-pane -p -S - 2>/dev/null"));
}

bool TmuxSession::waitUntil(const std::function<bool(const std::vector<std::string>&)>& holds,
                            int timeoutMs) const {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The pane is looked at before the clock, so even a timeout of 0 gets one check.
    if (holds(capture())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the polling interval
  }
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) const {
  std::string command = tmux() + " send-keys";
  for (const auto& key : keys) command += " " + shellQuoted(key);
  std::system(command.c_str());
}

}  // namespace tolvane::testing
