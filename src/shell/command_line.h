#pragma once

#include <vector>

#include "text/text.h"

namespace tolvane {

/// What start-up takes from the command tail.
struct CommandLine {
  /// The tail with its display option cut out.
  Text commandText;
  /// The tail as typed, cut at the same place.
  Text typedText;
  /// The places of the blanks of commandText that stand between two arguments, rising.
  std::vector<size_t> argumentBreaks;
  bool displayMode = false;
};

/// Finds and cuts out the first "/D" that a blank or the end of the tail follows (elsewhere "/"
/// is a directory separator, and "/D" part of a name), and the same two bytes of the tail as
/// typed; argumentBreaks are the places in tail of the blanks between two arguments.
CommandLine readCommandLine(const Text& tail, const Text& typedTail,
                            std::vector<size_t> argumentBreaks);
/// The input and output names of the command text, split at the first of its argument breaks:
/// a blank inside an argument belongs to the name.
void splitFileNames(const Text& commandText, const std::vector<size_t>& argumentBreaks,
                    Text& inputFileName, Text& outputFileName);
/// name with ".BAS" behind it when its file part (behind the last "/" or "\") holds no ".".
Text addDefaultExtension(const Text& name);
/// A name as typed with the extension addDefaultExtension adds: ".bas" when its file part holds
/// no capital A to Z, else ".BAS".
Text addTypedDefaultExtension(const Text& typed);

}  // namespace tolvane
