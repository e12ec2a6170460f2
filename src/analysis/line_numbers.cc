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
    // Most lines begin with their number: the blanks before it are skipped here, not by a call.
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && *p == ' ') ++p;
    uint16_t number = 0;
    if (p != end && isDigit(*p)) {
      // The digits are summed as lineNumberOf sums them, while their end is looked for.
      const char* digitsEnd = p;
      uint32_t value = 0;
      for (; digitsEnd != end; ++digitsEnd) {
        auto digit = static_cast<uint32_t>(static_cast<unsigned char>(*digitsEnd) - '0');
        if (digit > 9) break;
        value = value * 10 + digit;
      }
      number = static_cast<uint16_t>(value & 0xFFFF);
      std::string_view digits(p, static_cast<size_t>(digitsEnd - p));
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
