#include "analysis/source_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/byte_scan.h"
#include "text/string_literals.h"
#include "text/text.h"

namespace tolvane {

namespace {

// Whether t holds word (small letters) at p, in either case, ending before end.
bool holdsWord(std::string_view t, size_t p, size_t end, std::string_view word) {
  return wordInEitherCaseAt(t.substr(0, end), p, word);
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
  std::vector<std::pair<size_t, size_t>> blanks;  // the runs to drop, front to back
  bool inTail = false;
  walkLiterals(
      t,
      [&](size_t from, size_t to) {
        if (inTail) return;
        size_t end = to;
        for (size_t p = from; p < to && !inTail; ++p) {
          if (t[p] == '\'' || holdsWord(t, p, to, "rem") || holdsWord(t, p, to, "data")) {
            end = p;
            inTail = true;
          }
        }
        for (size_t p = from; p + 2 < end; ++p) {
          if (!holdsWord(t, p, end, "go") || t[p + 2] != ' ' || !startsWord(t, p)) continue;
          size_t next = p + 2;
          while (next < end && t[next] == ' ') ++next;
          if (holdsWord(t, next, end, "to") || holdsWord(t, next, end, "sub"))
            blanks.emplace_back(p + 2, next);
        }
      },
      [](size_t, size_t) {});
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
  if (run.pass <= 1) return readSourceLineFirstTime(run, room);
  run.files.readLine(kInputFile, room);
  joinGoWords(room);
  return room;
}

}  // namespace tolvane
