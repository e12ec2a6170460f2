#pragma once

#include "text/text.h"

namespace tolvane {

/// What start-up takes from the command tail.
struct CommandLine {
  /// The tail with its first "/D" cut out.
  Text commandText;
  bool displayMode = false;
};

/// Finds and cuts out the first "/D" of the command tail.
CommandLine readCommandLine(const Text& tail);
/// The input and output names of the command text, split at its first blank.
void splitFileNames(const Text& commandText, Text& inputFileName, Text& outputFileName);
/// name with ".BAS" behind it when it holds no "." at all.
Text addDefaultExtension(const Text& name);

}  // namespace tolvane
