#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>

#include "process/break_request.h"
#include "process/cleanup.h"
#include "process/process.h"

namespace tolvane {

namespace {

// The signals whose default action ends the process, other than the crashes below, SIGKILL,
// SIGPIPE and SIGXFSZ, which are ignored, and the real-time signals, which are all of them.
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

// The kernel's real-time signals. The C library keeps the first two (32 and 33) for its threads
// and refuses them to sigaction and sigprocmask; this process starts no thread, so they end it
// as any other, and their actions and masks are set through the system calls themselves.
constexpr int kFirstRealTimeSignal = 32;
constexpr int kLastSignal = 64;

// Faults of the program itself: cleaned up, then the process dies of them.
constexpr int kCrashSignals[] = {SIGABRT, SIGTRAP, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// A set of signals as the kernel takes it: signal n is bit n - 1.
using KernelSignalSet = uint64_t;

constexpr KernelSignalSet bitOf(int sig) { return KernelSignalSet{1} << (sig - 1); }

// Every signal that may end the process, real-time ones and crashes included: held over a step
// that must not be cut apart, and while a handler runs. A crash that another process sends then
// waits as well; one the process causes itself while they are held still ends it at once.
constexpr KernelSignalSet endingSignals() {
  KernelSignalSet set = 0;
  for (int sig : kEndingSignals) set |= bitOf(sig);
  for (int sig = kFirstRealTimeSignal; sig <= kLastSignal; ++sig) set |= bitOf(sig);
  for (int sig : kCrashSignals) set |= bitOf(sig);
  return set;
}

// Plain storage a signal handler may read.
char pendingName[NAME_MAX + 1];
std::atomic<int> pendingDirectory{-1};
std::atomic<bool> havePendingOutput{false};
std::atomic<bool> committed{false};
std::atomic<void (*)() noexcept> outputFlush{nullptr};
std::atomic<void (*)() noexcept> terminalRestore{nullptr};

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
// Once the new file is in place, such a signal sent by another process (kill, sigqueue) is no
// fault of this one, and the run has finished as any other ending signal then says.
extern "C" void onFatalSignal(int sig, siginfo_t* info, void*) {
  runEmergencyCleanup();
  if (committed && info->si_code <= 0 && info->si_pid != getpid()) _exit(kExitFinished);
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

void setOutputFlush(void (*flush)() noexcept) noexcept { outputFlush = flush; }

void setTerminalRestore(void (*restore)() noexcept) noexcept { terminalRestore = restore; }

void runEmergencyCleanup() noexcept {
  if (havePendingOutput.exchange(false)) unlinkat(pendingDirectory, pendingName, 0);
  if (auto flush = outputFlush.exchange(nullptr)) flush();
  if (auto restore = terminalRestore.exchange(nullptr)) {
    // The end gives the terminal back even from the background: a stop here would never end.
    signal(SIGTTOU, SIG_IGN);
    restore();
  }
}

namespace {

// A handler as a signal action holds it, plain or given the signal's details.
union SignalHandler {
  void (*plain)(int);
  void (*withInfo)(int, siginfo_t*, void*);
};

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))

// A signal action in the kernel's own form, as the rt_sigaction system call takes it.
struct KernelAction {
  SignalHandler handler;
  unsigned long flags;
  void (*restorer)();
  KernelSignalSet mask;
};

// The action the C library sets for an ordinary signal, read back in the kernel's form: it
// carries the way back from a handler that the kernel needs on this machine.
KernelAction libraryAction() {
  struct sigaction probe {};
  probe.sa_handler = onEndingSignal;
  sigaction(SIGHUP, &probe, nullptr);
  KernelAction action{};
  syscall(SYS_rt_sigaction, SIGHUP, nullptr, &action, sizeof(KernelSignalSet));
  return action;
}

void setAction(int sig, const KernelAction& action) {
  syscall(SYS_rt_sigaction, sig, &action, nullptr, sizeof(KernelSignalSet));
}

#else

// Elsewhere the C library's calls serve, without the two signals it keeps.
struct KernelAction {
  SignalHandler handler;
  unsigned long flags;
  KernelSignalSet mask;
};

KernelAction libraryAction() { return {}; }

void setAction(int sig, const KernelAction& action) {
  struct sigaction act {};
  if (action.flags & SA_SIGINFO) {
    act.sa_sigaction = action.handler.withInfo;
  } else {
    act.sa_handler = action.handler.plain;
  }
  act.sa_flags = static_cast<int>(action.flags);
  sigemptyset(&act.sa_mask);
  for (int s = 1; s <= kLastSignal; ++s)
    if (action.mask & bitOf(s)) sigaddset(&act.sa_mask, s);
  sigaction(sig, &act, nullptr);
}

#endif

}  // namespace

void installSignalCleanup() {
  KernelAction action = libraryAction();
  // A continue or a stop that comes with the ending signal waits: their handlers take the
  // terminal, which from the background stops the process for good.
  action.mask = endingSignals() | bitOf(SIGCONT) | bitOf(SIGTSTP) | bitOf(SIGWINCH);
  action.handler.plain = onEndingSignal;
  for (int sig : kEndingSignals) setAction(sig, action);
  for (int sig = kFirstRealTimeSignal; sig <= kLastSignal; ++sig) setAction(sig, action);

  KernelAction fatal = action;
  fatal.handler.withInfo = onFatalSignal;
  fatal.flags |= SA_SIGINFO;
  for (int sig : kCrashSignals) {
#ifdef TOLVANE_SANITIZER_OWNS_FAULTS
    // Under AddressSanitizer its own handlers report these.
    if (sig != SIGABRT && sig != SIGTRAP) continue;
#endif
    setAction(sig, fatal);
  }
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

void endAtBreak() noexcept {
  runEmergencyCleanup();
  noteEndingSignal(SIGINT);
  _exit(kExitBreak);
}

EndingSignalsHeld::EndingSignalsHeld() noexcept {
  KernelSignalSet held = endingSignals();
  syscall(SYS_rt_sigprocmask, SIG_BLOCK, &held, &previous_, sizeof held);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &previous_, nullptr, sizeof previous_);
}

}  // namespace tolvane
