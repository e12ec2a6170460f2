#include "rewrite/if_expansion.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "rewrite/aligned_rebuild.h"
#include "text/byte_block.h"

namespace tolvane {

namespace {

bool letterBefore(std::string_view scan, size_t p) { return p > 0 && isLetter(scan[p - 1]); }

}  // namespace

void findIfEdits(std::string_view scan, LineEdits& edits, ThenAtTheEnd thenAtTheEnd) {
  edits.clear();
  const size_t length = scan.size();
  ForwardSearch ifs(scan, "if ", kAlsoAsWord), thens(scan, "then ", kAlsoAsWord),
      elses(scan, "else ", kAlsoAsWord);
  Text ifMarks;  // per open IF: 'T' in its THEN part, 'E' once its ELSE was met

  // The GOTO that an IF standing as a word has in place of its THEN: in its own statement,
  // before any THEN. The condition between is short: sixteen bytes at a time are looked at for
  // a "g", the bytes behind the text's end read too.
  auto gotoInPlaceOfThen = [&](size_t p, size_t t) {
    if (letterBefore(scan, p)) return npos;
    const size_t limit = std::min(t, length);
    for (size_t at = p + 2; at + 4 <= limit; at += sizeof(ByteBlock)) {
      for (uint32_t gs = placesSet(blockAt(scan.data() + at) == 'g'); gs != 0; gs &= gs - 1) {
        size_t g = at + static_cast<size_t>(std::countr_zero(gs));
        if (g + 4 > limit) return npos;
        if (scan.substr(g, 4) != "goto" || letterBefore(scan, g)) continue;
        return scan.substr(p + 2, g - (p + 2)).find(':') == std::string_view::npos ? g : npos;
      }
    }
    return npos;
  };

  size_t p = ifs.from(0);
  while (p != npos) {
    size_t t = thens.from(p);
    size_t thenPart;  // where the statements of the THEN part begin
    if (size_t g = gotoInPlaceOfThen(p, t); g != npos) {
      // IF ... GOTO n is IF ... THEN GOTO n.
      edits.push_back({g, 0, "then : "});
      thenPart = g;
    } else if (t == npos || (t + 4 >= length && thenAtTheEnd == ThenAtTheEnd::kOpensBlock)) {
      // No THEN, or THEN is the last word: a block IF, ELSEIF or END IF stays as it is.
      p = ifs.from(p + 1);
      continue;
    } else {
      edits.push_back({t + 4, 0, " :"});
      thenPart = t + 4;
    }
    ifMarks.push_back('T');
    size_t e = elses.from(thenPart);
    p = ifs.from(thenPart);
    while (e != npos && (p == npos || p > e)) {
      while (!ifMarks.empty() && ifMarks.back() == 'E') {
        edits.push_back({e, 0, ": end if "});
        ifMarks.pop_back();
      }
      edits.push_back({e, 4, ": else :"});
      // A surplus ELSE (no open IF left) stays as written; no mark changes.
      if (!ifMarks.empty()) ifMarks.back() = 'E';
      p = ifs.from(e + 4);
      e = elses.from(e + 4);
    }
  }
  for (size_t open = ifMarks.size(); open > 0; --open) edits.push_back({length, 0, ": end if "});
}

}  // namespace tolvane
