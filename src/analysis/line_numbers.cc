#include "analysis/line_numbers.h"

#include "analysis/source_lines.h"
#include "process/process.h"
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
  run.joinedLines.reset();
  while (!run.files.atEnd(kInputFile)) {
    std::string_view line = readSourceLineFirstTime(run, run.scratch.raw);
    // Most lines begin with their number: the blanks before it are skipped here, not by a call.
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && *p == ' ') ++p;
    uint16_t number = 0;
    if (p != end && isDigit(*p)) {
      DigitRun digitRun = digitRunAt(line, static_cast<size_t>(p - line.data()));
      number = digitRun.number;
      std::string_view digits(p, digitRun.length);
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
      console.noteStop(fileStopNote(
          run.typedInputName,
          "Input file too large (more than " + std::to_string(kMaxSourceLines) + " lines)"));
      run.files.closeFile(kInputFile);
      endProgram(run, kExitStopped);
    }
  }
  run.lastLineIndex = run.lineIndex - 1;
  indexLineNumbers(run);
}

}  // namespace tolvane
