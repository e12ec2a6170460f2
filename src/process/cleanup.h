#pragma once

#include <cstdint>

namespace tolvane {

/// Remembers the temporary output file an ending signal must remove: name in the directory open
/// as directoryFd. The new output is not committed yet, whatever an earlier one became.
void setPendingOutput(int directoryFd, const char* name) noexcept;
/// Forgets the pending output: it is gone, or it has become the target.
void clearPendingOutput() noexcept;
/// The new file has replaced its target: from now on the run counts as finished, and an ending
/// signal ends the process with status 0.
void markOutputCommitted() noexcept;
/// True once markOutputCommitted has been called.
bool outputCommitted() noexcept;
/// A new run starts: no output of it is pending or committed yet, whatever an earlier run in this
/// process left.
void forgetEarlierOutputs() noexcept;
/// Remembers how a signal handler writes what standard output still owes (nullptr: nothing); it
/// runs before the terminal is given back.
void setOutputFlush(void (*flush)() noexcept) noexcept;
/// Remembers how a signal handler gives the terminal back (nullptr: nothing to do).
void setTerminalRestore(void (*restore)() noexcept) noexcept;
/// Every signal whose default action ends the process (but SIGKILL; all real-time signals, 32
/// and 33 too) then removes the pending output, gives the terminal back and ends the process
/// with 128 + the signal, or 0 once the output is committed; a crash (SIGABRT, SIGSEGV and the
/// like) cleans up the same way and dies of its signal, but for one sent by another process
/// once the output is committed, which ends it with 0. SIGPIPE and SIGXFSZ are ignored, so that
/// writes fail instead.
void installSignalCleanup();
/// Runs the same cleanup a signal would, for an end that skips the normal path.
void runEmergencyCleanup() noexcept;
/// Ends the process as a break does where the run cannot take it at its next step: the cleanup,
/// the note on standard error when asked for, exit status 130.
[[noreturn]] void endAtBreak() noexcept;

/// Holds the ending signals (and the crashes another process may send) back for a short step
/// that cannot stop the process, so that the step and what records it are not cut apart.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() noexcept;
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  uint64_t previous_ = 0;  // the signals held before, as the kernel keeps them
};

}  // namespace tolvane
