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
#include "text/text.h"

namespace tolvane {

namespace {

// Where the remark or DATA tail starts in the analysis copy: the first "data", "rem" or "'",
// found in one walk of sixteen bytes at a time, in place of a search for each.
size_t tailStart(std::string_view scan) {
  for (size_t block = 0; block < scan.size(); block += sizeof(ByteBlock)) {
    ByteBlock bytes{};  // past the end: zeros, which start none of the three
    if (block + sizeof bytes <= scan.size())
      bytes = blockAt(scan.data() + block);
    else
      std::memcpy(&bytes, scan.data() + block, scan.size() - block);
    auto places = (bytes == 'd') | (bytes == 'r') | (bytes == '\'');
    if (!anySet(places)) continue;
    uint64_t halves[2];
    std::memcpy(halves, &places, sizeof halves);
    for (size_t half = 0; half < 2; ++half) {
      while (halves[half] != 0) {
        int bit = std::countr_zero(halves[half]);
        halves[half] &= ~(uint64_t{0xFF} << bit);
        size_t at = block + half * 8 + static_cast<size_t>(bit) / 8;
        std::string_view rest = scan.substr(at);
        if (rest[0] == '\'' || rest.starts_with("data") || rest.starts_with("rem")) return at;
      }
    }
  }
  return Text::npos;
}

}  // namespace

void checkAligned([[maybe_unused]] const Text& codeText, [[maybe_unused]] const Text& scanText) {
#ifdef TOLVANE_CHECKED
  if (codeText.size() != scanText.size()) {
    std::fprintf(stderr, "internal error: code and scan copies differ in length (%zu, %zu)\n",
                 codeText.size(), scanText.size());
    std::abort();
  }
#endif
}

void prepareLine(std::string_view rawLine, PreparedLine& line) {
  size_t start = 0;
  while (start < rawLine.size() &&
         (rawLine[start] == ' ' || rawLine[start] == '\t' || isDigit(rawLine[start])))
    ++start;
  const std::string_view raw = rawLine.substr(start);
  line.codeStart = start;

  // Both copies have TABs as blanks. Between literals both are folded; a literal is kept as
  // written in the code and masked in the scan copy.
  Text& code = line.codeText;
  Text& scan = line.scanText;
  code.resize(raw.size());
  scan.resize(raw.size());
  walkLiterals(
      raw,
      [&](size_t from, size_t end) {
        copyFoldedWithBlanks(raw.data() + from, end - from, scan.data() + from);
        std::memcpy(code.data() + from, scan.data() + from, end - from);
      },
      [&](size_t from, size_t end) {
        // Copied whole, and its TABs, seldom there, made blanks when there are any.
        std::memcpy(code.data() + from, raw.data() + from, end - from);
        if (std::memchr(raw.data() + from, '\t', end - from) != nullptr)
          std::replace(code.begin() + static_cast<long>(from),
                       code.begin() + static_cast<long>(end), '\t', ' ');
        std::memset(scan.data() + from, kMaskByte, end - from);
      });

  // The tail keeps the source's own case.
  size_t tail = tailStart(scan);
  line.tailText.clear();
  if (tail != Text::npos) {
    line.tailText.assign(raw, tail);
    std::replace(line.tailText.begin(), line.tailText.end(), '\t', ' ');
    code.resize(tail);
    scan.resize(tail);
  }

  size_t keep = scan.size();
  while (keep > 0 && (scan[keep - 1] == ':' || scan[keep - 1] == ' ')) --keep;
  scan.resize(keep);
  code.resize(keep);
  checkAligned(code, scan);
}

}  // namespace tolvane
