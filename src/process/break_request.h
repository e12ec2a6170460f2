#pragma once

#include <csignal>

namespace tolvane {

/// Set by Ctrl+C while the run takes its breaks itself; read by breakAsked().
extern volatile std::sig_atomic_t breakRequest;

/// While on (the passes), Ctrl+C only asks for a break, which the run then takes at its next
/// step on the screen: "*Break*" on a row of its own and the end of its files. While off,
/// Ctrl+C ends the process at once.
void takeBreaksInTheRun(bool on) noexcept;
/// True once Ctrl+C has asked the run for a break.
inline bool breakAsked() noexcept { return breakRequest != 0; }
/// Forgets the break asked for: it is being taken.
inline void clearBreak() noexcept { breakRequest = 0; }
/// In the handler of SIGINT: true when the break is left to the run (and now asked for).
bool leaveBreakToTheRun() noexcept;

/// From now on an ending signal tells of itself in one line on standard error ("tolvane: ended
/// by SIGTERM", "tolvane: *Break*"), written after the terminal is given back.
void noteEndingSignals() noexcept;
/// In the handler of an ending signal: the line on standard error, when asked for.
void noteEndingSignal(int sig) noexcept;

}  // namespace tolvane
