#include "analysis/line_numbers.h"

#include <bitset>
#include <vector>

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

// The largest line number the interpreter takes.
constexpr uint16_t kLargestLineNumber = 65529;
static_assert(kLargestLineNumber == 65529, "the digits below spell it");

// Whether digits, a line's number, name a line the interpreter takes.
bool takenByTheInterpreter(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits.size() < 5 || (digits.size() == 5 && digits <= "65529");
}

// A numbered program whose lines stand out of order is read as the interpreter's loader reads
// a listing: each line takes its number's place, and a later line replaces an earlier one of
// the same number. Lines of blanks alone hold no statement and are left out.
void takeLinesInNumberOrder(RunState& run, const std::bitset<kMaxSourceLines + 1>& blank) {
  const int fileLines = run.lineIndex;
  std::vector<int16_t> lastOf(size_t{kLargestLineNumber} + 1, -1);
  for (int i = 0; i < fileLines; ++i)
    if (!blank[static_cast<size_t>(i)])
      lastOf[run.lineNumbers[static_cast<size_t>(i)]] = static_cast<int16_t>(i);
  run.fileLineOf.clear();
  for (int16_t i : lastOf)
    if (i >= 0) run.fileLineOf.push_back(i);
  const auto fileNumbers = run.lineNumbers;
  for (size_t k = 0; k < run.fileLineOf.size(); ++k)
    run.lineNumbers[k] = fileNumbers[static_cast<size_t>(run.fileLineOf[k])];
  run.lineIndex = static_cast<int>(run.fileLineOf.size());
  run.fileLines.assign(static_cast<size_t>(fileLines), Text());
}

}  // namespace

void scanLineNumbers(RunState& run) {
  Console& console = run.console;
  run.lineIndex = 0;
  run.joinedLines.reset();
  run.fileLineOf.clear();
  run.fileLines.clear();
  run.fileLinesPass = -1;
  // Whether every line that holds more than blanks has a number the interpreter takes, whether
  // those numbers rise from line to line, and which lines hold blanks alone.
  bool numbered = true, rising = true;
  int lastNumber = -1;
  std::bitset<kMaxSourceLines + 1> blank;
  while (!run.files.atEnd(kInputFile)) {
    std::string_view line = readSourceLineFirstTime(run, run.scratch.raw);
    // Most lines begin with their number: the blanks before it are skipped here, not by a call.
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p != end && *p == ' ') ++p;
    uint16_t number = 0;
    if (p != end && isDigit(*p)) {
      DigitRun run = digitRunAt(line, static_cast<size_t>(p - line.data()));
      number = run.number;
      std::string_view digits(p, run.length);
      // The counter's row starts at column 1, and each counter goes back there behind it.
      console.showCounter(1, "Line: ", digits);
      console.moveToColumn(1);
      if (digits.size() >= 5 && !takenByTheInterpreter(digits)) [[unlikely]]
        numbered = false;
      rising = rising && number > lastNumber;
      lastNumber = number;
    } else if (p == end) {
      blank[static_cast<size_t>(run.lineIndex)] = true;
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
      console.noteStop("Input file too large (more than " + std::to_string(kMaxSourceLines) +
                       " lines)");
      run.files.closeFile(kInputFile);
      endProgram(run, kExitStopped);
    }
  }
  run.numberedProgram = numbered;
  if (numbered && !rising) takeLinesInNumberOrder(run, blank);
  run.lastLineIndex = run.lineIndex - 1;
  indexLineNumbers(run);
}

}  // namespace tolvane
