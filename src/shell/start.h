#pragma once

#include "text/console.h"
#include "text/file_system.h"
#include "text/text.h"

namespace tolvane {

/// What start-up takes from the command tail.
struct CommandLine {
  /// The tail with its first "/D" cut out.
  Text commandText;
  /// "/D" was given.
  bool displayMode = false;
};

/// Finds and cuts out the first "/D" of the command tail.
CommandLine readCommandLine(const Text& tail);
/// The input and output names of the command text, split at its first blank.
void splitFileNames(const Text& commandText, Text& inputFileName, Text& outputFileName);
/// The whole program for one command tail: start-up, the run and its end. Gives the exit status.
int startProgram(const Text& tail, Console& console, FileSystem& fs);

}  // namespace tolvane
