#include "rewrite/if_expansion.h"

#include "rewrite/forward_search.h"

namespace tolvane {

void findIfEdits(ScanText scan, LineEdits& edits) {
  edits.clear();
  const size_t length = scan.view.size();
  ForwardSearch ifs(scan, "if "), thens(scan, "then "), elses(scan, "else ");
  Text ifMarks;  // per open IF: 'T' in its THEN part, 'E' once its ELSE was met

  size_t p = ifs.from(0);
  while (p != kNotFound) {
    size_t t = thens.from(p);
    if (t == kNotFound || t + 4 >= length) {
      // No THEN, or THEN is the last word: a block IF, ELSEIF or END IF stays as it is.
      p = ifs.from(p + 1);
      continue;
    }
    edits.push_back({t + 4, 0, " :"});
    ifMarks.push_back('T');
    size_t e = elses.from(t + 4);
    p = ifs.from(t + 4);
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
