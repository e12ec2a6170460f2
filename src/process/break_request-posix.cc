/*
 * Passes Ctrl+C from the signal handler to the run through a flag, and writes the one-line note on
 * an ending signal. Both start switched off. The handler's side works with these flags, a stack
 * buffer and write(), so it takes no lock and no memory.
 */
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <atomic>

#include "process/break_request.h"
#include "text/text.h"

namespace tolvane {

volatile std::sig_atomic_t breakRequest = 0;

namespace {

// Plain storage a signal handler may read.
std::atomic<bool> breaksInTheRun{false};
std::atomic<bool> notesWanted{false};

struct SignalName {
  int sig;
  const char* name;
};

// SIGINT is absent because noteEndingSignal words it as "*Break*".
constexpr SignalName kSignalNames[] = {
    {SIGHUP, "SIGHUP"},       {SIGQUIT, "SIGQUIT"},     {SIGTERM, "SIGTERM"}, {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"},     {SIGABRT, "SIGABRT"}, {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},       {SIGILL, "SIGILL"},   {SIGXCPU, "SIGXCPU"},
    {SIGPROF, "SIGPROF"},     {SIGVTALRM, "SIGVTALRM"}, {SIGIO, "SIGIO"},     {SIGSYS, "SIGSYS"},
    {SIGTRAP, "SIGTRAP"},
#ifdef SIGPWR
    {SIGPWR, "SIGPWR"},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, "SIGSTKFLT"},
#endif
};

// Appends text at *at, as far as end allows.
void append(char*& at, const char* end, const char* text) noexcept {
  while (*text && at < end) *at++ = *text++;
}

}  // namespace

void takeBreaksInTheRun(bool on) noexcept { breaksInTheRun = on; }

bool leaveBreakToTheRun() noexcept {
  if (!breaksInTheRun) return false;
  // While this stays set, onEndingSignal no longer asks here, so a second Ctrl+C before
  // clearBreak() ends the process.
  breakRequest = 1;
  return true;
}

void noteEndingSignals() noexcept { notesWanted = true; }

void noteEndingSignal(int sig) noexcept {
  if (!notesWanted) return;
  char line[64];
  char* at = line;
  // Holds back one of the 64 bytes, so the line end fits even after a cut text.
  const char* end = line + sizeof line - 1;
  append(at, end, "tolvane: ");
  if (sig == SIGINT) {
    append(at, end, "*Break*");
  } else {
    append(at, end, "ended by ");
    const char* name = nullptr;
    for (const auto& known : kSignalNames)
      if (known.sig == sig) name = known.name;
    if (name) {
      append(at, end, name);
    } else {
      // Real-time signals have no name in the table: 40 gives "signal 40".
      char number[kNumberRoom + 1];
      number[kNumberRoom] = '\0';
      append(at, end, "signal");
      append(at, end, spellNumber(sig, number + kNumberRoom));  // its sign position a blank
    }
  }
  *at++ = '\n';
  ssize_t ignored = write(2, line, static_cast<size_t>(at - line));
  (void)ignored;
}

}  // namespace tolvane
