#include "analysis/line_numbers.h"

#include <vector>

#include "analysis/source_lines.h"
#include "process/process.h"
#include "text/byte_scan.h"
#include "text/text.h"

namespace tolvane {

namespace {

// findLineIndex is asked once per reference; a table keeps it from walking the lines each time.
void indexLineNumbers(RunState& run) {
  run.firstLineOf.assign(65536, -1);
  for (int i = run.lastLineIndex; i >= 0; --i)
    run.firstLineOf[run.lineNumbers[static_cast<size_t>(i)]] = static_cast<int16_t>(i);
}

// The largest line number the interpreter takes.
constexpr uint16_t kLargestLineNumber = 65529;

// Whether digits, a line's number, name a line the interpreter takes.
bool takenByTheInterpreter(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() != 5) return digits.size() < 5;
  return digitRunAt(digits, 0).value <= kLargestLineNumber;
}

// Whether the numbers of a numbered program's lines rise from line to line, its blank lines
// left out: the lines then are the program's, in file order.
bool numbersRise(const RunState& run, const std::vector<int>& blankLines) {
  int last = -1;
  auto blank = blankLines.begin();
  for (int i = 0; i < run.lineIndex; ++i) {
    if (blank != blankLines.end() && *blank == i) {
      ++blank;
      continue;
    }
    int number = run.lineNumbers[static_cast<size_t>(i)];
    if (number <= last) return false;
    last = number;
  }
  return true;
}

// A numbered program whose lines stand out of order is read as the interpreter's loader reads
// a listing: each line takes its number's place, and a later line replaces an earlier one of
// the same number. Lines of blanks alone hold no statement and are left out.
void takeLinesInNumberOrder(RunState& run, const std::vector<int>& blankLines) {
  const int fileLines = run.lineIndex;
  std::vector<int16_t> lastOf(size_t{kLargestLineNumber} + 1, -1);
  auto blank = blankLines.begin();
  for (int i = 0; i < fileLines; ++i) {
    if (blank != blankLines.end() && *blank == i) {
      ++blank;
      continue;
    }
    lastOf[run.lineNumbers[static_cast<size_t>(i)]] = static_cast<int16_t>(i);
  }
  run.fileLineOf.clear();
  for (int16_t i : lastOf)
    if (i >= 0) run.fileLineOf.push_back(i);
  const auto fileNumbers = run.lineNumbers;
  for (size_t k = 0; k < run.fileLineOf.size(); ++k)
    run.lineNumbers[k] = fileNumbers[static_cast<size_t>(run.fileLineOf[k])];
  run.lineIndex = static_cast<int>(run.fileLineOf.size());
  run.fileLines.assign(static_cast<size_t>(fileLines), Text());
  run.joinedFileLines = run.joinedLines;
  run.joinedLines.set();
}

}  // namespace

void scanLineNumbers(RunState& run) {
  Console& console = run.console;
  run.lineIndex = 0;
  run.joinedLines.reset();
  run.fileLineOf.clear();
  run.fileLines.clear();
  run.fileLinesPass = -1;
  // Whether every line that holds more than blanks has a number the interpreter takes. A line
  // of blanks alone has the entry 0, as a line numbered 0 has; those lines, few, are noted.
  bool numbered = true;
  std::vector<int> blankLines;
  while (!run.files.atEnd(kInputFile)) {
    std::string_view line = readSourceLineFirstTime(run, run.scratch.raw);
    // Most lines begin with their number: the blanks before it are skipped here, not by a call.
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && *p == ' ') ++p;
    uint16_t number = 0;
    if (p != end && isDigit(*p)) {
      DigitRun found = digitRunAt(line, static_cast<size_t>(p - line.data()));
      number = found.number;
      std::string_view digits(p, found.length);
      // The counter's row starts at column 1, and each counter goes back there behind it.
      console.showCounter(1, "Line: ", digits);
      console.moveToColumn(1);
      if ((found.value > kLargestLineNumber || found.length > 9) && numbered) [[unlikely]]
        numbered = takenByTheInterpreter(digits);
    } else if (p == end) {
      blankLines.push_back(run.lineIndex);
    } else {
      numbered = false;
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
  run.numberedProgram = numbered;
  if (numbered && !numbersRise(run, blankLines)) takeLinesInNumberOrder(run, blankLines);
  run.lastLineIndex = run.lineIndex - 1;
  indexLineNumbers(run);
}

}  // namespace tolvane
