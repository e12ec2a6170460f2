#include "rewrite/if_expansion.h"

#include <algorithm>

#include "rewrite/forward_search.h"
#include "text/byte_scan.h"

namespace tolvane {

namespace {

bool letterBefore(std::string_view scan, size_t p) { return p > 0 && isLetter(scan[p - 1]); }

}  // namespace

void findIfEdits(ScanText searched, LineEdits& edits, ThenAtTheEnd thenAtTheEnd) {
  edits.clear();
  const std::string_view scan = searched.view;
  const size_t length = scan.size();
  ForwardSearch ifs(searched, "if ", kAlsoAsWord), thens(searched, "then ", kAlsoAsWord),
      elses(searched, "else ", kAlsoAsWord);
  Text ifMarks;  // per open IF: 'T' in its THEN part, 'E' once its ELSE was met

  // The GOTO that an IF standing as a word has in place of its THEN: in its own statement,
  // before any THEN. The condition between is searched for its first "goto" standing as a word.
  auto gotoInPlaceOfThen = [&](size_t p, size_t t) {
    const size_t limit = std::min(t, length);
    if (letterBefore(scan, p) || limit < p + 2 + 4) return kNotFound;
    ScanText condition = searched;  // the rest of the line stands behind it
    condition.view = scan.substr(0, limit);
    const size_t g = findByteWhere(condition, p + 2, 'g', [&condition](size_t at) {
      return wordAt(condition.view, at, "goto", 1) && !letterBefore(condition.view, at);
    });
    if (g == kNotFound) return kNotFound;
    return scan.substr(p + 2, g - (p + 2)).find(':') == std::string_view::npos ? g : kNotFound;
  };

  size_t p = ifs.from(0);
  while (p != kNotFound) {
    size_t t = thens.from(p);
    size_t thenPart;  // where the statements of the THEN part begin
    if (size_t g = gotoInPlaceOfThen(p, t); g != kNotFound) {
      // IF ... GOTO n is IF ... THEN GOTO n.
      edits.push_back({g, 0, "then : "});
      thenPart = g;
    } else if (t == kNotFound || (t + 4 >= length && thenAtTheEnd == ThenAtTheEnd::kOpensBlock)) {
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
    while (e != kNotFound && (p == kNotFound || p > e)) {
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
