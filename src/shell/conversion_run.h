#pragma once

#include <string>

#include "analysis/run_state.h"
#include "shell/command_line.h"
#include "text/text.h"

namespace tolvane {

/// The conversion run: banner, names and the three passes. Returns the status of the finished
/// run; every other end leaves by ProgramEnd or a failure.
int runConversion(RunState& run, const CommandLine& commandLine);
/// Shows the words of a failure nothing caught and where in the run it happened; standard error
/// gets the reason too, when one is known.
void reportUntrappedFailure(RunState& run, const char* words, const std::string& reason) noexcept;

}  // namespace tolvane
