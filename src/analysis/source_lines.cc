#include "analysis/source_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/byte_block.h"
#include "text/case_folding.h"
#include "text/short_bytes.h"
#include "text/string_literals.h"
#include "text/tails.h"
#include "text/text.h"

namespace tolvane {

namespace {

// Whether folded holds word at p, ending before end.
bool holdsWord(std::string_view folded, size_t p, size_t end, std::string_view word) {
  return end - p >= word.size() && folded.substr(p, word.size()) == word;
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

// Sixteen places are looked at at once, each block against the bytes one before it; the few
// blanks behind an O (TO mostly) are looked at one by one for the G in front.
bool mayJoin(std::string_view t) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  auto blockHolds = [](const char* at) {
    for (uint32_t places = placesSet((blockAt(at) == ' ') & ((blockAt(at - 1) | 0x20) == 'o'));
         places != 0; places &= places - 1)
      if ((at[std::countr_zero(places) - 2] | 0x20) == 'g') return true;
    return false;
  };
  if (t.size() < kBlock + 2) {
    // A short line is looked at as one block, in a copy behind two NULs. A blank past the
    // block leaves no room for TO or SUB behind it in a line this short.
    char copy[2 + kBlock] = {};
    copyShort(copy + 2, t.data(), std::min(t.size(), kBlock));
    return blockHolds(copy + 2);
  }
  size_t p = 2;
  for (; p + kBlock <= t.size(); p += kBlock)
    if (blockHolds(t.data() + p)) return true;
  // The last places, in a block that overlaps the one before.
  return p < t.size() && blockHolds(t.data() + t.size() - kBlock);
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
