#include "rewrite/line_preparation.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "text/byte_scan.h"
#include "text/case_folding.h"
#include "text/short_bytes.h"
#include "text/tails.h"
#include "text/text.h"

namespace tolvane {

namespace {

// Where the statements start: behind the blanks and digits of the line number.
size_t codeStartOf(std::string_view rawLine) {
  return std::min(findOtherThanDigitsAndBlanks(rawLine, 0), rawLine.size());
}

// Past this length a line is left to the IF and NEXT searches themselves: they find what
// there is in about the time it takes to tell that there is nothing.
constexpr size_t kLongLine = 256;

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

// Takes the DATA statements that code follows out of both copies of keep bytes; gives how many
// are left.
[[gnu::noinline]] size_t cutDataTails(const PreparedLine& line, char* code, char* scan,
                                      size_t keep) {
  size_t made = line.cuts.front().at;
  for (size_t k = 0; k < line.cuts.size(); ++k) {
    size_t from = line.cuts[k].at + line.cuts[k].count;
    size_t to = k + 1 < line.cuts.size() ? line.cuts[k + 1].at : keep;
    std::memmove(code + made, code + from, to - from);
    std::memmove(scan + made, scan + from, to - from);
    made += to - from;
  }
  return made;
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
        // Copied whole, its TABs too.
        copyShort(code + from, raw.data() + from, end - from);
        std::memset(scan + from, kMaskByte, end - from);
      });

  // The tails keep the source's own case and TABs.
  line.tailText.clear();
  if (!line.cuts.empty()) [[unlikely]] {
    line.dataTails.clear();
    line.cuts.clear();
  }
  size_t keep = raw.size();
  size_t tail =
      walkTails(withRoomBehind({scan, keep}, line.scanRoom), [&](size_t dataStart, size_t colon) {
        line.dataTails.emplace_back(raw.substr(dataStart, colon - dataStart));
        line.cuts.push_back({dataStart, colon + 1 - dataStart});
      });
  if (tail != kNoTail) {
    line.tailText.assign(raw, tail);
    keep = tail;
  }
  if (!line.cuts.empty()) [[unlikely]]
    keep = cutDataTails(line, code, scan, keep);

  while (keep > 0 && (scan[keep - 1] == ':' || scan[keep - 1] == ' ')) --keep;
  line.length = keep;
  notePairs(line);
}

}  // namespace tolvane
