#include "analysis/source_lines.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "text/string_literals.h"
#include "text/text.h"

namespace tolvane {

namespace {

// Whether t holds word (capitals) at p, in either case, ending before end.
bool holdsWord(std::string_view t, size_t p, size_t end, std::string_view word) {
  if (end - p < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k)
    if (upperAscii(t[p + k]) != word[k]) return false;
  return true;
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
          if (t[p] == '\'' || holdsWord(t, p, to, "REM") || holdsWord(t, p, to, "DATA")) {
            end = p;
            inTail = true;
          }
        }
        for (size_t p = from; p + 2 < end; ++p) {
          if (!holdsWord(t, p, end, "GO") || t[p + 2] != ' ' || !startsWord(t, p)) continue;
          size_t next = p + 2;
          while (next < end && t[next] == ' ') ++next;
          if (holdsWord(t, next, end, "TO") || holdsWord(t, next, end, "SUB"))
            blanks.emplace_back(p + 2, next);
        }
      },
      [](size_t, size_t) {});
  for (auto run = blanks.rbegin(); run != blanks.rend(); ++run)
    line.erase(run->first, run->second - run->first);
}

namespace {

// Whether "go" and a blank stand anywhere, in either case: joining changes nothing without.
// Eight places are looked at at once: where the byte is a blank, the one before an "o" and the
// one before that a "g".
bool mayJoin(std::string_view t) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighs = 0x8080808080808080u;
  auto zeros = [](uint64_t w) { return (w - kOnes) & ~w & kHighs; };
  // Blanks at p to p + 7 with an "o" before each, in either case; only those are looked at
  // closer. A false hit only costs the closer look; a true one is never missed.
  auto hitAt = [&t, &zeros](size_t p) {
    uint64_t blank, o;
    std::memcpy(&blank, t.data() + p, 8);
    std::memcpy(&o, t.data() + p - 1, 8);
    for (uint64_t hits = zeros(blank ^ (' ' * kOnes)) & zeros((o | 0x20 * kOnes) ^ ('o' * kOnes));
         hits != 0; hits &= hits - 1) {
      size_t q = p + static_cast<size_t>(std::countr_zero(hits)) / 8;
      if (t[q] == ' ' && (t[q - 1] | 0x20) == 'o' && (t[q - 2] | 0x20) == 'g') return true;
    }
    return false;
  };
  if (t.size() < 10) {
    for (size_t p = 2; p < t.size(); ++p)
      if (t[p] == ' ' && (t[p - 1] | 0x20) == 'o' && (t[p - 2] | 0x20) == 'g') return true;
    return false;
  }
  for (size_t p = 2; p + 8 <= t.size(); p += 8)
    if (hitAt(p)) return true;
  return hitAt(t.size() - 8);  // the last places, overlapping the step before
}

}  // namespace

std::string_view readSourceLine(RunState& run, Text& room) {
  auto i = static_cast<size_t>(run.lineIndex);
  if (run.pass <= 1) {
    std::string_view line = run.files.readLineView(kInputFile, room);
    bool joined = false;
    if (mayJoin(line)) {
      if (line.data() != room.data()) room.assign(line);
      size_t before = room.size();
      joinGoWords(room);
      joined = room.size() != before;
      line = room;
    }
    run.joinedLines[i] = joined;
    return line;
  }
  if (!run.joinedLines[i]) return run.files.readLineView(kInputFile, room);
  run.files.readLine(kInputFile, room);
  joinGoWords(room);
  return room;
}

}  // namespace tolvane
