#include "rewrite/line_preparation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/byte_block.h"
#include "text/case_folding.h"
#include "text/short_bytes.h"
#include "text/text.h"

namespace tolvane {

namespace {

bool isNumberOrBlank(char c) { return c == ' ' || c == '\t' || isDigit(c); }

// Where the statements start: behind the blanks and digits of the line number. The first
// sixteen bytes are looked at at once; a shorter line in a copy with NULs behind it, which end
// the number.
size_t codeStartOf(std::string_view rawLine) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  char copy[kBlock] = {};
  const char* first = rawLine.data();
  if (rawLine.size() < kBlock) {
    copyShort(copy, rawLine.data(), rawLine.size());
    first = copy;
  }
  ByteBlock bytes = blockAt(first);
  // A digit is a byte whose distance from '0', which wraps below it, is at most 9: one compare.
  auto other = (bytes - '0' > 9) & (bytes != ' ') & (bytes != '\t');
  if (anySet(other)) return firstSet(other);
  size_t start = kBlock;
  while (start < rawLine.size() && isNumberOrBlank(rawLine[start])) ++start;
  return start;
}

constexpr size_t kLongLine = 256;

// Where the remark or DATA tail begins in the scan copy: its first "data", "rem" or "'". One
// walk looks at sixteen places at once for the words' first bytes, where three searches would
// each stop at every byte that is their word's first.
size_t tailStart(std::string_view scan) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  // On a long line the library's searches, which take many more bytes a step, cost less.
  if (scan.size() > kLongLine)
    return std::min({scan.find("data"), scan.find("rem"), scan.find('\'')});
  auto holds = [scan](size_t i, std::string_view word) {
    if (scan.size() - i < word.size()) return false;
    for (size_t k = 1; k < word.size(); ++k)  // the first byte is known to fit
      if (scan[i + k] != word[k]) return false;
    return true;
  };
  auto firstIn = [&](const char* bytes, size_t at) {
    ByteBlock block = blockAt(bytes);
    for (uint32_t places = placesSet((block == 'd') | (block == 'r') | (block == '\''));
         places != 0; places &= places - 1) {
      size_t i = at + static_cast<size_t>(std::countr_zero(places));
      if (scan[i] == '\'' || (scan[i] == 'd' ? holds(i, "data") : holds(i, "rem"))) return i;
    }
    return Text::npos;
  };
  size_t at = 0;
  for (; scan.size() - at >= kBlock; at += kBlock)
    if (size_t i = firstIn(scan.data() + at, at); i != Text::npos) return i;
  if (at == scan.size()) return Text::npos;
  // The last bytes, fewer than a block, in a copy with NULs behind them.
  char last[kBlock] = {};
  copyShort(last, scan.data() + at, scan.size() - at);
  return firstIn(last, at);
}

// Whether scan holds "if", and "ne": one walk looks at sixteen places at once for both pairs.
// A long line is left to the searches themselves, which take more bytes a step.
void notePairs(PreparedLine& line) {
  constexpr size_t kBlock = sizeof(ByteBlock);
  const std::string_view scan = line.scan();
  line.mayHoldIf = line.mayHoldNext = true;
  if (scan.size() > kLongLine) return;
  uint32_t ifs = 0, nes = 0;
  auto look = [&](const char* bytes) {
    ByteBlock here = blockAt(bytes), behind = blockAt(bytes + 1);
    ifs |= placesSet((here == 'i') & (behind == 'f'));
    nes |= placesSet((here == 'n') & (behind == 'e'));
  };
  size_t at = 0;
  for (; scan.size() - at > kBlock; at += kBlock) look(scan.data() + at);
  // The last bytes, at most a block, in a copy with NULs behind them.
  char last[kBlock + 1] = {};
  copyShort(last, scan.data() + at, scan.size() - at);
  look(last);
  line.mayHoldIf = ifs != 0;
  line.mayHoldNext = nes != 0;
}

// Room for n bytes; the bytes already there are not filled again.
void makeRoom(Text& room, size_t n) {
  if (room.size() < n) room.resize(n);
}

}  // namespace

void prepareLine(std::string_view rawLine, PreparedLine& line) {
  const size_t start = codeStartOf(rawLine);
  const std::string_view raw = rawLine.substr(start);
  line.codeStart = start;

  // Both copies have TABs as blanks. Between literals both are folded; a literal is kept as
  // written in the code and masked in the scan copy.
  makeRoom(line.codeRoom, raw.size() + kReadableBehind);
  makeRoom(line.scanRoom, raw.size() + kReadableBehind);
  char* const code = line.codeRoom.data();
  char* const scan = line.scanRoom.data();
  walkLiterals(
      raw,
      [&](size_t from, size_t end) {
        copyFoldedWithBlanks(raw.data() + from, end - from, scan + from, code + from);
      },
      [&](size_t from, size_t end) {
        // Copied whole, and its TABs, seldom there, made blanks when there are any: a TAB is
        // one of the bytes below 32, which are told at once.
        copyShort(code + from, raw.data() + from, end - from);
        if (anyBelow32(raw.data() + from, end - from))
          std::replace(code + from, code + end, '\t', ' ');
        std::memset(scan + from, kMaskByte, end - from);
      });

  // The tail keeps the source's own case.
  size_t keep = raw.size();
  size_t tail = tailStart({scan, keep});
  line.tailText.clear();
  if (tail != Text::npos) {
    line.tailText.assign(raw, tail);
    if (anyBelow32(line.tailText.data(), line.tailText.size()))
      std::replace(line.tailText.begin(), line.tailText.end(), '\t', ' ');
    keep = tail;
  }

  while (keep > 0 && (scan[keep - 1] == ':' || scan[keep - 1] == ' ')) --keep;
  line.length = keep;
  notePairs(line);
}

}  // namespace tolvane
