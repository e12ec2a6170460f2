#pragma once

#include <vector>

#include "text/text.h"

namespace tolvane {

/// Exit status after "Processing finished OK!".
inline constexpr int kExitFinished = 0;
/// Exit status of the converter's own stops.
inline constexpr int kExitStopped = 1;
/// Exit status of a failure that nothing caught.
inline constexpr int kExitFailure = 2;
/// Exit status of a break (Ctrl+C).
inline constexpr int kExitBreak = 130;

/// Thrown to end the run; main gives the status to the operating system.
struct ProgramEnd {
  int status;
};

/// The command tail as typed: the arguments joined by single blanks, cut at a CR, leading
/// blanks skipped. Fails when it would pass the longest text.
Text typedCommandTail(int argc, const char* const* argv);
/// The command tail: typedCommandTail with a to z upper-cased, every byte in its place.
Text commandTail(int argc, const char* const* argv);
/// The places (from 0, rising) of the blanks in typedCommandTail that stand between two
/// arguments, not inside one.
std::vector<size_t> argumentBreaks(int argc, const char* const* argv);

}  // namespace tolvane
