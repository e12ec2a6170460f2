/*
 * Turns the command tail into a display flag and two file names. readCommandLine comes first and
 * shifts the argument breaks to fit the shortened text. splitFileNames then applies the same
 * breaks to the text and to its typed twin, so the two must match in length. The extension
 * functions work last, on one name at a time.
 */
#include "shell/command_line.h"

#include <algorithm>

namespace tolvane {

namespace {

// Where the display option stands in tail, or npos.
size_t displayOption(const Text& tail) {
  // The end is tested before tail[p + 2] is read. In "/DATA/D" the match at 0 is passed over and 5
  // is returned.
  for (size_t p = tail.find("/D"); p != Text::npos; p = tail.find("/D", p + 1))
    if (p + 2 == tail.size() || tail[p + 2] == ' ') return p;
  return Text::npos;
}

// Where the file part of name starts: behind its last directory separator.
size_t filePartStart(const Text& name) {
  size_t separator = name.find_last_of("/\\");
  return separator == Text::npos ? 0 : separator + 1;
}

// For "a.b/prog" the search starts at 4, so the directory's "." does not count.
bool needsExtension(const Text& name) { return name.find('.', filePartStart(name)) == Text::npos; }

}  // namespace

CommandLine readCommandLine(const Text& tail, const Text& typedTail,
                            std::vector<size_t> argumentBreaks) {
  CommandLine line{tail, typedTail, std::move(argumentBreaks), false};
  if (size_t p = displayOption(tail); p != Text::npos) {
    line.displayMode = true;
    line.commandText.erase(p, 2);
    line.typedText.erase(p, 2);
    // "A/D B" is cut to "A B", and its break moves from 3 to 1.
    for (size_t& at : line.argumentBreaks)
      if (at > p) at -= 2;
  }
  return line;
}

void splitFileNames(const Text& commandText, const std::vector<size_t>& argumentBreaks,
                    Text& inputFileName, Text& outputFileName) {
  inputFileName.clear();
  outputFileName.clear();
  if (commandText.empty()) return;
  if (argumentBreaks.empty()) {
    inputFileName = commandText;
    return;
  }
  size_t blank = argumentBreaks.front();
  inputFileName = commandText.substr(0, blank);
  outputFileName = commandText.substr(blank + 1);
}

Text addDefaultExtension(const Text& name) { return needsExtension(name) ? name + ".BAS" : name; }

Text addTypedDefaultExtension(const Text& typed) {
  if (!needsExtension(typed)) return typed;
  // "Dir/prog" gets ".bas": a directory's capitals have no say.
  bool capital = std::any_of(typed.begin() + static_cast<std::ptrdiff_t>(filePartStart(typed)),
                             typed.end(), isCapital);
  return typed + (capital ? ".BAS" : ".bas");
}

}  // namespace tolvane
