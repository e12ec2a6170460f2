#include "analysis/reference_check.h"

#include "analysis/line_numbers.h"
#include "analysis/lines_left.h"
#include "analysis/reference_scan.h"
#include "text/case_folding.h"

namespace tolvane {

Text checkTextOf(const Text& line) {
  Text text;
  checkTextOf(line, text);
  return text;
}

void checkTextOf(const Text& line, Text& text) {
  text.clear();
  // The bytes between literals go over in runs, folded as they are copied; each literal, both
  // quotes included, becomes "<>", and an unclosed one takes the rest of the line.
  for (size_t from = 0; from < line.size();) {
    size_t open = line.find('"', from);
    size_t end = open == Text::npos ? line.size() : open;
    size_t at = text.size();
    text.resize(at + (end - from));
    copyFoldedWithBlanks(line.data() + from, end - from, text.data() + at);
    if (open == Text::npos) break;
    text += "<>";
    size_t close = line.find('"', open + 1);
    if (close == Text::npos) break;
    from = close + 1;
  }
  if (size_t data = text.find("data"); data != Text::npos) text.resize(data + 4);
}

void checkReferences(RunState& run) {
  Text line, checkText;  // kept from line to line, so their room is not allocated each time
  // Made once for all lines; two captures, so it fits inside the std::function without an
  // allocation.
  const ReferenceHandler mark = [&run, &checkText](const Text& keyword, std::string_view digits) {
    Console& console = run.console;
    if (auto j = findLineIndex(run, lineNumberOf(digits))) {
      run.labelOf[static_cast<size_t>(*j)] = -1;
    } else {
      console.setColour(kWarningColour);
      console.printText("Undefined line number (");
      console.printText(digits);
      console.printText(") in ");
      console.printText(keyword);
      console.printLine(":");
      console.printLine(checkText);
      ++run.referenceErrors;
    }
    return std::optional<Text>();
  };
  for (run.lineIndex = 0; run.lineIndex <= run.lastLineIndex; ++run.lineIndex) {
    run.files.readLine(kInputFile, line);
    checkTextOf(line, checkText);
    referenceScan(checkText, mark);
    showLinesLeft(run);
  }
}

}  // namespace tolvane
