#include "analysis/source_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/byte_scan.h"
#include "text/case_folding.h"
#include "text/string_literals.h"
#include "text/tails.h"
#include "text/text.h"

namespace tolvane {

namespace {

// Whether folded holds word at p, ending before end.
bool holdsWord(std::string_view folded, size_t p, size_t end, std::string_view word) {
  return wordAt(folded.substr(0, end), p, word);
}

// GO starts a word when the letters, digits and dots in front of it are none or digits only
// (a line number).
bool startsWord(std::string_view t, size_t p) {
  for (size_t q = p; q > 0; --q) {
    char c = t[q - 1];
    if (isDigit(c)) continue;
    return !(isLetter(c) || c == '.');
  }
  return true;
}

}  // namespace

void joinGoWords(Text& line) {
  if (line.find_first_of("gG") == Text::npos) return;
  std::string_view t(line);
  // The line as the tail rule reads it, folded, its literals blotted out; then its DATA items
  // and its remark too, so that only code is left to look at.
  Text code(t.size(), static_cast<char>(kMaskByte));
  walkLiterals(
      t,
      [&](size_t from, size_t to) {
        for (size_t p = from; p < to; ++p) code[p] = foldedByte(t[p]);
      },
      [](size_t, size_t) {});
  size_t end = walkTails(code, [&](size_t start, size_t colon) {
    std::fill(code.begin() + static_cast<std::ptrdiff_t>(start),
              code.begin() + static_cast<std::ptrdiff_t>(colon), static_cast<char>(kMaskByte));
  });
  if (end == kNoTail) end = t.size();
  std::vector<std::pair<size_t, size_t>> blanks;  // the runs to drop, front to back
  for (size_t p = 0; p + 2 < end; ++p) {
    if (code[p] != 'g' || code[p + 1] != 'o' || code[p + 2] != ' ' || !startsWord(t, p)) continue;
    size_t next = p + 2;
    while (next < end && code[next] == ' ') ++next;
    if (holdsWord(code, next, end, "to") || holdsWord(code, next, end, "sub"))
      blanks.emplace_back(p + 2, next);
  }
  for (auto run = blanks.rbegin(); run != blanks.rend(); ++run)
    line.erase(run->first, run->second - run->first);
}

// The blanks behind an O, fewer than the Gs, are looked for a block at a time, and the byte in
// front of each.
bool mayJoin(std::string_view t) {
  return firstFound<1>(
             t, 0,
             [](const char* at) {
               // Of all bytes only 'O' takes bit 0x20 to 'o'.
               return bitsOf(((blockAt(at) | 0x20) == 'o') & (blockAt(at + 1) == ' '));
             },
             [t](size_t p) { return p > 0 && lowerAscii(t[p - 1]) == 'g'; }) != kNotFound;
}

std::string_view joinFirstTime(RunState& run, std::string_view line, Text& room) {
  if (line.data() != room.data()) room.assign(line);
  size_t before = room.size();
  joinGoWords(room);
  run.joinedLines[static_cast<size_t>(run.lineIndex)] = room.size() != before;
  return room;
}

std::string_view readJoinedLine(RunState& run, Text& room) {
  if (!run.fileLineOf.empty()) return readInNumberOrder(run, room);
  if (run.pass <= 1) return readSourceLineFirstTime(run, room);
  run.files.readLine(kInputFile, room);
  joinGoWords(room);
  return room;
}

std::string_view readInNumberOrder(RunState& run, Text& room) {
  if (run.fileLinesPass != run.pass) {
    for (size_t f = 0; f < run.fileLines.size(); ++f) {
      if (run.joinedFileLines[f]) {
        run.files.readLine(kInputFile, run.fileLines[f]);
        joinGoWords(run.fileLines[f]);
      } else {
        run.fileLines[f].assign(run.files.readLineView(kInputFile, room));
      }
    }
    run.fileLinesPass = run.pass;
  }
  return run.fileLines[static_cast<size_t>(run.fileLineOf[static_cast<size_t>(run.lineIndex)])];
}

}  // namespace tolvane
