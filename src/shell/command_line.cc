#include "shell/command_line.h"

namespace tolvane {

CommandLine readCommandLine(const Text& tail) {
  CommandLine line{tail, false};
  if (size_t p = tail.find("/D"); p != Text::npos) {
    line.displayMode = true;
    line.commandText.erase(p, 2);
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
  outputFileName = commandText.substr(blank + 1);
}

Text addDefaultExtension(const Text& name) {
  return name.find('.') == Text::npos ? name + ".BAS" : name;
}

}  // namespace tolvane
