#include "analysis/reference_check.h"

#include "analysis/line_numbers.h"
#include "analysis/reference_scan.h"
#include "text/case_folding.h"

namespace tolvane {

Text checkTextOf(const Text& line) {
  Text text;
  text.reserve(line.size() + 1);
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      // The literal, both quotes included, becomes "<>"; an unclosed one takes the rest.
      size_t close = line.find('"', i + 1);
      text += "<>";
      if (close == Text::npos) break;
      i = close;
    } else {
      text.push_back(line[i] == '\t' ? ' ' : line[i]);
    }
  }
  foldAllCapitals(text);
  if (size_t data = text.find("data"); data != Text::npos) text.resize(data + 4);
  return text;
}

void checkReferences(RunState& run) {
  Console& console = run.console;
  for (run.lineIndex = 0; run.lineIndex <= run.lastLineIndex; ++run.lineIndex) {
    Text checkText = checkTextOf(run.files.readLine(kInputFile));
    referenceScan(checkText, [&](const Text& keyword, int, const Text& digits) {
      if (auto j = findLineIndex(run, lineNumberOf(digits))) {
        run.labelOf[static_cast<size_t>(*j)] = -1;
      } else {
        console.setColour(12);
        console.printText("Undefined line number (");
        console.printText(digits);
        console.printText(") in ");
        console.printText(keyword);
        console.printLine(":");
        console.printLine(checkText);
        ++run.referenceErrors;
      }
      return std::optional<Text>();
    });
    console.moveToColumn(12);
    console.printNumber(run.lastLineIndex - run.lineIndex);
  }
}

}  // namespace tolvane
