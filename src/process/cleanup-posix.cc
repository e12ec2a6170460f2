#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <climits>

#include "process/break_request.h"
#include "process/cleanup.h"

namespace tolvane {

namespace {

// The signals whose default action ends the process, other than the crashes below, SIGKILL,
// and SIGPIPE and SIGXFSZ, which are ignored; the real-time signals are added at run time.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGTERM,   SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,  SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

// Faults of the program itself: cleaned up, then the process dies of them.
constexpr int kCrashSignals[] = {SIGABRT, SIGTRAP, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// Plain storage a signal handler may read.
char pendingName[NAME_MAX + 1];
std::atomic<int> pendingDirectory{-1};
std::atomic<bool> havePendingOutput{false};
std::atomic<bool> committed{false};
std::atomic<void (*)() noexcept> terminalRestore{nullptr};

sigset_t endingSignals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

extern "C" void onEndingSignal(int sig) {
  // After the rename the run has finished: a signal changes nothing more.
  if (committed) {
    runEmergencyCleanup();
    _exit(0);
  }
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

void setPendingOutput(int directoryFd, const char* name) noexcept {
  havePendingOutput = false;
  // A new output is not in place yet, whatever an earlier one in this process became.
  committed = false;
  if (name == nullptr || strlen(name) > NAME_MAX) return;
  strcpy(pendingName, name);
  pendingDirectory = directoryFd;
  havePendingOutput = true;
}

void clearPendingOutput() noexcept { havePendingOutput = false; }

void markOutputCommitted() noexcept { committed = true; }

bool outputCommitted() noexcept { return committed; }

void forgetEarlierOutputs() noexcept {
  havePendingOutput = false;
  committed = false;
}

void setTerminalRestore(void (*restore)() noexcept) noexcept { terminalRestore = restore; }

void runEmergencyCleanup() noexcept {
  if (havePendingOutput.exchange(false)) unlinkat(pendingDirectory, pendingName, 0);
  if (auto restore = terminalRestore.exchange(nullptr)) {
    // The end gives the terminal back even from the background: a stop here would never end.
    signal(SIGTTOU, SIG_IGN);
    restore();
  }
}

void installSignalCleanup() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  action.sa_mask = endingSignals();
  // A continue or a stop that comes with the ending signal waits: their handlers take the
  // terminal, which from the background stops the process for good.
  for (int sig : {SIGCONT, SIGTSTP, SIGWINCH}) sigaddset(&action.sa_mask, sig);
  for (int sig : kEndingSignals) sigaction(sig, &action, nullptr);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaction(sig, &action, nullptr);

  struct sigaction fatal {};
  fatal.sa_handler = onFatalSignal;
  fatal.sa_mask = action.sa_mask;
  for (int sig : kCrashSignals) {
#ifdef TOLVANE_SANITIZER_OWNS_FAULTS
    // Under AddressSanitizer its own handlers report these.
    if (sig != SIGABRT && sig != SIGTRAP) continue;
#endif
    sigaction(sig, &fatal, nullptr);
  }
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

EndingSignalsHeld::EndingSignalsHeld() noexcept {
  sigset_t held = endingSignals();
  sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tolvane
