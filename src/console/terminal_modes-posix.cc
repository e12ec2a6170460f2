#include <errno.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "console/terminal_modes.h"
#include "process/cleanup.h"
#include "process/standard_streams.h"

namespace tolvane {

namespace {

// Everything here is read by signal handlers, so it is plain storage set before they can run.
constexpr int kInput = 0;
constexpr int kOutput = 1;
bool haveModes = false;
termios savedModes;
termios activeModes;

// The leaving bytes, in two buffers: a handler always reads the one not being written.
constexpr size_t kLeavingSize = 64;
char leaving[2][kLeavingSize];
size_t leavingLength[2];
std::atomic<int> leavingIndex{0};

volatile sig_atomic_t redrawWanted = 0;

// The bytes a continue shows again, double-buffered as the leaving bytes are.
constexpr size_t kAgainSize = 512;
char again[2][kAgainSize];
size_t againLength[2];
std::atomic<int> againIndex{0};
std::atomic<bool> continueWatched{false};

void showAgainIfInFront() noexcept {
  int i = againIndex.load();
  if (againLength[i] > 0 && tcgetpgrp(kOutput) == getpgrp())
    writeToStream(kOutput, std::string_view(again[i], againLength[i]));
}

// Safe inside a signal handler: write and tcsetattr only.
void restoreNow() noexcept {
  int i = leavingIndex.load();
  writeToStream(kOutput, std::string_view(leaving[i], leavingLength[i]));
  if (haveModes) tcsetattr(kInput, TCSADRAIN, &savedModes);
}

void installStopHandlers();

extern "C" void onStop(int) {
  int saved = errno;
  restoreNow();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Here the process has been continued.
  installStopHandlers();
  if (haveModes) tcsetattr(kInput, TCSADRAIN, &activeModes);
  redrawWanted = 1;
  errno = saved;
}

extern "C" void onContinue(int) {
  int saved = errno;
  if (haveModes) tcsetattr(kInput, TCSADRAIN, &activeModes);
  redrawWanted = 1;
  showAgainIfInFront();
  errno = saved;
}

extern "C" void onResize(int) { redrawWanted = 1; }

void installStopHandlers() {
  // The ending signals stay free: a stop here (Ctrl+Z, or a mode change from the background)
  // must still end on SIGTERM and a continue.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onStop;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = onContinue;
  sigaction(SIGCONT, &action, nullptr);
  continueWatched = true;
  action.sa_handler = onResize;
  sigaction(SIGWINCH, &action, nullptr);
}

// Held while the terminal is written or its modes change. Not the ending signals: both calls
// stop a process in the background, and a stop with them held would only end by SIGKILL. Their
// handler's first byte is an escape, which cuts off a sequence it may have interrupted.
sigset_t heldSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) sigaddset(&held, sig);
  return held;
}

}  // namespace

void takeTerminal() {
  setLeavingBytes("\x1b[0m\x1b[?25h\x1b[0 q");
  takeKeyboard();
}

void takeKeyboard() {
  haveModes = isatty(kInput) && tcgetattr(kInput, &savedModes) == 0;
  activeModes = savedModes;
  installStopHandlers();
  setTerminalRestore(restoreNow);
}

void setKeyModes(bool signalKeys) {
  if (!haveModes) return;
  termios modes = savedModes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  if (!signalKeys) modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  // Enter comes as CR, Ctrl+S and Ctrl+Q as keys; Ctrl+\ must not end the run unrestored.
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  sigset_t held = heldSignals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  activeModes = modes;
  tcsetattr(kInput, TCSADRAIN, &activeModes);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void setLeavingBytes(std::string_view bytes) noexcept {
  int next = 1 - leavingIndex.load();
  size_t length = std::min(bytes.size(), kLeavingSize);
  memcpy(leaving[next], bytes.data(), length);
  leavingLength[next] = length;
  leavingIndex.store(next);
}

void writeToTerminal(std::string_view bytes) noexcept {
  sigset_t held = heldSignals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  writeToStream(kOutput, bytes);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void showAgainOnContinue(std::string_view bytes) noexcept {
  int next = 1 - againIndex.load();
  size_t length = std::min(bytes.size(), kAgainSize);
  if (length > 0) memcpy(again[next], bytes.data(), length);
  againLength[next] = length;
  againIndex.store(next);
  if (length == 0 || continueWatched.exchange(true)) return;
  // A run that changes no terminal mode watches the continue alone; the read it was stopped in
  // goes on behind it.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = onContinue;
  sigaction(SIGCONT, &action, nullptr);
}

void stopAsIfCtrlZ() noexcept { raise(SIGTSTP); }

void giveTerminalBack() noexcept {
  sigset_t held = heldSignals(), before;
  sigprocmask(SIG_BLOCK, &held, &before);
  restoreNow();
  setTerminalRestore(nullptr);
  for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) signal(sig, SIG_DFL);
  continueWatched = false;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool takeRedrawRequest() noexcept {
  if (!redrawWanted) return false;
  redrawWanted = 0;
  return true;
}

bool inForegroundOf(int fd) noexcept {
  pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

TerminalSize terminalSize() noexcept {
  winsize size{};
  if (ioctl(kOutput, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

}  // namespace tolvane
