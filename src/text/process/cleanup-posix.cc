#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <climits>

#include "text/process/break_request.h"
#include "text/process/cleanup.h"

namespace tolvane {

namespace {

// Plain storage a signal handler may read.
char pendingOutput[PATH_MAX + 1];
std::atomic<bool> havePendingOutput{false};
std::atomic<void (*)() noexcept> terminalRestore{nullptr};

extern "C" void onEndingSignal(int sig) {
  // The first Ctrl+C of a pass is the run's to take: "*Break*" at its next step.
  if (sig == SIGINT && !breakAsked() && leaveBreakToTheRun()) return;
  runEmergencyCleanup();
  noteEndingSignal(sig);
  _exit(128 + sig);
}

// A crash: clean up, then die of the same signal, so that a core dump and the status tell of it.
extern "C" void onFatalSignal(int sig) {
  runEmergencyCleanup();
  signal(sig, SIG_DFL);
  raise(sig);
}

#if defined(__SANITIZE_ADDRESS__)
#define TOLVANE_SANITIZER_OWNS_FAULTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVANE_SANITIZER_OWNS_FAULTS 1
#endif
#endif

}  // namespace

void setPendingOutput(const char* path) noexcept {
  havePendingOutput = false;
  if (path == nullptr || strlen(path) > PATH_MAX) return;
  strcpy(pendingOutput, path);
  havePendingOutput = true;
}

void setTerminalRestore(void (*restore)() noexcept) noexcept { terminalRestore = restore; }

void runEmergencyCleanup() noexcept {
  if (havePendingOutput.exchange(false)) unlink(pendingOutput);
  if (auto restore = terminalRestore.exchange(nullptr)) restore();
}

void installSignalCleanup() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  sigemptyset(&action.sa_mask);
  // SIGQUIT too: Ctrl+\ on a terminal in its ordinary mode must not leave a temporary file.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);

  struct sigaction fatal {};
  fatal.sa_handler = onFatalSignal;
  fatal.sa_mask = action.sa_mask;
  sigaction(SIGABRT, &fatal, nullptr);
#ifndef TOLVANE_SANITIZER_OWNS_FAULTS
  // Under AddressSanitizer its own handlers report these.
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(sig, &fatal, nullptr);
#endif
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace tolvane
