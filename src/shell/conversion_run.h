#pragma once

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// The conversion run: banner, names and the three passes. Returns the status of the finished
/// run; every other end leaves by ProgramEnd or a failure. typedText is commandText as typed,
/// byte for byte in the same places.
int runConversion(RunState& run, const Text& commandText, const Text& typedText);
/// Shows the words of a failure nothing caught and where in the run it happened.
void reportUntrappedFailure(RunState& run, const char* words) noexcept;

}  // namespace tolvane
