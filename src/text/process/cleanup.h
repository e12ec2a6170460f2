#pragma once

namespace tolvane {

/// Remembers the temporary output file that an ending signal must remove (nullptr: none).
void setPendingOutput(const char* path) noexcept;
/// Remembers how a signal handler gives the terminal back (nullptr: nothing to do).
void setTerminalRestore(void (*restore)() noexcept) noexcept;
/// SIGINT, SIGTERM, SIGHUP and SIGQUIT then remove the pending output, give the terminal back and
/// end the process with 128 + the signal (130 for SIGINT); a crash (SIGABRT, SIGSEGV and the like)
/// does the same before it dies of its signal. SIGXFSZ is ignored so writes fail instead.
void installSignalCleanup();
/// Runs the same cleanup a signal would, for an end that skips the normal path.
void runEmergencyCleanup() noexcept;

}  // namespace tolvane
