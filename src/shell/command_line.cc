/*
 * Takes the display switch out of the command tail, splits the rest into two file names and
 * completes them with an extension.
 */
#include "shell/command_line.h"

#include <algorithm>

namespace tolvane {

CommandLine readCommandLine(const Text& tail, const Text& typedTail) {
  CommandLine line{tail, typedTail, false};
  if (size_t p = tail.find("/D"); p != Text::npos) {
    line.displayMode = true;
    // Both texts are cut where tail holds the switch, so they must match byte for byte; "A /D B"
    // keeps two blanks.
    line.commandText.erase(p, 2);
    line.typedText.erase(p, 2);
  }
  return line;
}

void splitFileNames(const Text& commandText, Text& inputFileName, Text& outputFileName) {
  inputFileName.clear();
  outputFileName.clear();
  if (commandText.empty()) return;
  size_t blank = commandText.find(' ');
  if (blank == Text::npos) {
    inputFileName = commandText;
    return;
  }
  inputFileName = commandText.substr(0, blank);
  // Later blanks stay in the output name: "A  B" gives "A" and " B".
  outputFileName = commandText.substr(blank + 1);
}

Text addDefaultExtension(const Text& name) {
  return name.find('.') == Text::npos ? name + ".BAS" : name;
}

Text addTypedDefaultExtension(const Text& typed) {
  // A "." in a directory counts too, as in addDefaultExtension.
  if (typed.find('.') != Text::npos) return typed;
  size_t separator = typed.find_last_of("/\\");
  size_t filePart = separator == Text::npos ? 0 : separator + 1;
  bool capital =
      std::any_of(typed.begin() + static_cast<std::ptrdiff_t>(filePart), typed.end(), isCapital);
  return typed + (capital ? ".BAS" : ".bas");
}

}  // namespace tolvane
