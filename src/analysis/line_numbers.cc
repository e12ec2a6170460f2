#include "analysis/line_numbers.h"

#include "analysis/source_lines.h"
#include "text/process/process.h"
#include "text/text.h"

namespace tolvane {

namespace {

// findLineIndex is asked once per reference; a table keeps it from walking the lines each time.
void indexLineNumbers(RunState& run) {
  run.firstLineOf.assign(65536, -1);
  for (int i = run.lastLineIndex; i >= 0; --i)
    run.firstLineOf[run.lineNumbers[static_cast<size_t>(i)]] = static_cast<int16_t>(i);
}

}  // namespace

void scanLineNumbers(RunState& run) {
  Console& console = run.console;
  run.lineIndex = 0;
  while (!run.files.atEnd(kInputFile)) {
    std::string_view line = readSourceLine(run, run.scratch.raw);
    size_t start = line.find_first_not_of(' ');
    uint16_t number = 0;
    if (start != std::string_view::npos && isDigit(line[start])) {
      // The digits are summed as lineNumberOf sums them, while their end is looked for.
      size_t end = start;
      uint32_t value = 0;
      for (; end < line.size() && isDigit(line[end]); ++end)
        value = value * 10 + static_cast<uint32_t>(line[end] - '0');
      number = static_cast<uint16_t>(value & 0xFFFF);
      std::string_view digits(line.data() + start, end - start);
      // The counter's row starts at column 1, and each counter goes back there behind it.
      console.showCounter(1, "Line: ", digits);
      console.moveToColumn(1);
    }
    run.lineNumbers[static_cast<size_t>(run.lineIndex)] = number;
    ++run.lineIndex;
    if (run.lineIndex > kMaxSourceLines) {
      console.setColour(kWarningColour);
      console.printText("Input file too large (more than");
      console.printNumber(kMaxSourceLines);
      console.printLine("lines): Aborting process");
      console.noteStop("Input file too large (more than " + std::to_string(kMaxSourceLines) +
                       " lines)");
      run.files.closeFile(kInputFile);
      endProgram(run, kExitStopped);
    }
  }
  run.lastLineIndex = run.lineIndex - 1;
  indexLineNumbers(run);
}

}  // namespace tolvane
