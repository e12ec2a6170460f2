#include "analysis/line_numbers.h"

#include <bit>
#include <cstdint>
#include <cstring>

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

// The line number of the digits from p on (p holds one) as lineNumberOf gives it, and where
// they end. A line's number is short: up to seven digits are told apart and summed eight bytes
// at a time, without a step for each.
uint16_t leadingNumber(const char* p, const char* end, const char*& digitsEnd) {
  if (end - p >= 8) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    // The top bit of each byte that is no digit: exact up to the first of them, as no digit
    // carries or borrows into the byte behind it.
    constexpr uint64_t kOnes = 0x0101010101010101;
    uint64_t marks = ((x + 0x46 * kOnes) | (x - 0x30 * kOnes)) & 0x80 * kOnes;
    if (marks != 0) {
      int digits = std::countr_zero(marks) / 8;
      digitsEnd = p + digits;
      // The digits go to the last places behind zeros, then pairs, fours and eights of them
      // are summed, the first place the highest.
      x = (x << (8 * (8 - digits))) & 0x0F0F0F0F0F0F0F0F;
      x = (x * 10 + (x >> 8)) & 0x00FF00FF00FF00FF;
      x = (x * 100 + (x >> 16)) & 0x0000FFFF0000FFFF;
      x = x * 10000 + (x >> 32);
      return static_cast<uint16_t>(x & 0xFFFF);
    }
  }
  // The digits are summed as lineNumberOf sums them, while their end is looked for.
  uint32_t value = 0;
  for (digitsEnd = p; digitsEnd != end; ++digitsEnd) {
    auto digit = static_cast<uint32_t>(static_cast<unsigned char>(*digitsEnd) - '0');
    if (digit > 9) break;
    value = value * 10 + digit;
  }
  return static_cast<uint16_t>(value & 0xFFFF);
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
      const char* digitsEnd;
      number = leadingNumber(p, end, digitsEnd);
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
