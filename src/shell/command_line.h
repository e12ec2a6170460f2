#pragma once

#include "text/text.h"

namespace tolvane {

/// What start-up takes from the command tail.
struct CommandLine {
  /// The tail with its first "/D" cut out.
  Text commandText;
  /// The tail as typed, cut at the same place.
  Text typedText;
  bool displayMode = false;
};

/// Finds and cuts out the first "/D" of the command tail, and the same two bytes of the tail
/// as typed.
CommandLine readCommandLine(const Text& tail, const Text& typedTail);
/// The input and output names of the command text, split at its first blank.
void splitFileNames(const Text& commandText, Text& inputFileName, Text& outputFileName);
/// name with ".BAS" behind it when it holds no "." at all.
Text addDefaultExtension(const Text& name);
/// A name as typed with the extension addDefaultExtension adds: ".bas" when its file part holds
/// no capital A to Z, else ".BAS".
Text addTypedDefaultExtension(const Text& typed);

}  // namespace tolvane
