#include "rewrite/line_preparation.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "text/byte_scan.h"
#include "text/case_folding.h"
#include "text/short_bytes.h"
#include "text/text.h"

namespace tolvane {

namespace {

// Where the statements start: behind the blanks and digits of the line number.
size_t codeStartOf(std::string_view rawLine) {
  return std::min(findOtherThanDigitsAndBlanks(rawLine, 0), rawLine.size());
}

// Past this length a line is searched by the library's searches, and the IF and NEXT searches
// are left to find what there is: they take about the time it takes to tell that there is
// nothing.
constexpr size_t kLongLine = 256;

// Where the remark or DATA tail begins in the scan copy: its first "data", "rem" or "'". The
// words' first bytes are looked for at once, in place of three searches that would each stop
// at every byte that is their word's first.
size_t tailStart(ScanText scan) {
  // On a long line the library's searches, which take many more bytes a step, cost less.
  if (std::string_view t = scan.view; t.size() > kLongLine)
    return std::min({t.find("data"), t.find("rem"), t.find('\'')});
  return findAnyOf<'d', 'r', '\''>(scan, 0, [text = scan.view](size_t p) {
    return text[p] == '\'' ||
           (text[p] == 'd' ? wordAt(text, p, "data", 1) : wordAt(text, p, "rem", 1));
  });
}

// Whether scan holds "if", and "ne": the IF and NEXT rewrites need one. Both are looked for in
// one reading of the blocks.
void notePairs(PreparedLine& line) {
  const std::string_view scan = line.scan();
  line.mayHoldIf = line.mayHoldNext = true;
  if (scan.size() > kLongLine) return;
  BlockBits ifs = 0, nes = 0;
  readBlocks<1>(line.searchedScan(), 0, [&](const char* bytes, size_t, BlockBits fresh) {
    ByteBlock here = blockAt(bytes), behind = blockAt(bytes + 1);
    ifs |= bitsOf((here == 'i') & (behind == 'f')) & fresh;
    nes |= bitsOf((here == 'n') & (behind == 'e')) & fresh;
    return false;
  });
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
  size_t firstLiteral = kNotFound, literalsEnd = 0;
  walkLiterals(
      raw,
      [&](size_t from, size_t end) {
        copyFoldedWithBlanks(raw.data() + from, end - from, scan + from, code + from);
      },
      [&](size_t from, size_t end) {
        copyShort(code + from, raw.data() + from, end - from);
        std::memset(scan + from, kMaskByte, end - from);
        firstLiteral = std::min(firstLiteral, from);
        literalsEnd = end;
      });
  // The literals' TABs, seldom there, are made blanks when there are any: the code between
  // literals has none left, so the stretch from the first literal to the last is searched once.
  if (firstLiteral != kNotFound) {
    std::string_view literals(code + firstLiteral, literalsEnd - firstLiteral);
    // The room behind a prepared line's copies stands behind the last literal too.
    ScanText searched =
        withRoomBehind(literals, {literals.data(), literals.size() + kReadableBehind});
    if (findByte(searched, 0, '\t') != kNotFound)
      std::replace(code + firstLiteral, code + literalsEnd, '\t', ' ');
  }

  // The tail keeps the source's own case.
  size_t keep = raw.size();
  size_t tail = tailStart(withRoomBehind({scan, keep}, line.scanRoom));
  line.tailText.clear();
  if (tail != kNotFound) {
    line.tailText.assign(raw, tail);
    if (holdsByteBelow(line.tailText, 32))
      std::replace(line.tailText.begin(), line.tailText.end(), '\t', ' ');
    keep = tail;
  }

  while (keep > 0 && (scan[keep - 1] == ':' || scan[keep - 1] == ' ')) --keep;
  line.length = keep;
  notePairs(line);
}

}  // namespace tolvane
