/*
 * Undoes a run that is cut short: the setters record an output path to delete and a function that
 * restores the terminal, and runEmergencyCleanup, called directly or from the signal handler, uses
 * up both. Signals reach it only after installSignalCleanup.
 */
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <climits>

#include "text/cleanup.h"

namespace tolvane {

namespace {

// Plain storage a signal handler may read.
char pendingOutput[PATH_MAX + 1];
std::atomic<bool> havePendingOutput{false};
std::atomic<void (*)() noexcept> terminalRestore{nullptr};

extern "C" void onEndingSignal(int sig) {
  runEmergencyCleanup();
  _exit(128 + sig);
}

}  // namespace

void setPendingOutput(const char* path) noexcept {
  // The flag is down during the copy, so a signal in the middle of it finds no half-written path
  // to delete.
  havePendingOutput = false;
  if (path == nullptr || strlen(path) > PATH_MAX) return;
  strcpy(pendingOutput, path);
  havePendingOutput = true;
}

void setTerminalRestore(void (*restore)() noexcept) noexcept { terminalRestore = restore; }

void runEmergencyCleanup() noexcept {
  // exchange disarms before acting, so a second call does nothing until a setter arms it again.
  if (havePendingOutput.exchange(false)) unlink(pendingOutput);
  if (auto restore = terminalRestore.exchange(nullptr)) restore();
}

void installSignalCleanup() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  // With the signal ignored, a write past the file size limit fails with EFBIG instead of killing
  // the process.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace tolvane
