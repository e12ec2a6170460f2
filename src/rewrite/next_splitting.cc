#include "rewrite/next_splitting.h"

#include <algorithm>

#include "rewrite/forward_search.h"

namespace tolvane {

void findNextEdits(ScanText scan, const LineEdits& ifEdits, LineEdits& edits) {
  edits.clear();
  const LineEdit* ifEdit = ifEdits.data();
  const LineEdit* const ifEnd = ifEdit + ifEdits.size();
  // The searches only go forward; the IF edits in front of where one starts are taken first.
  auto colonFrom = [&](ForwardSearch& colons, size_t from) {
    for (; ifEdit != ifEnd && ifEdit->at < from; ++ifEdit) edits.push_back(*ifEdit);
    size_t own = colons.from(from);
    return ifEdit != ifEnd ? std::min(own, ifEdit->at) : own;
  };
  ForwardSearch nexts(scan, "next "), commas(scan, ","), colons(scan, ":");
  size_t p = nexts.from(0);
  while (p != kNotFound) {
    size_t resume = p + 1;
    size_t c = commas.from(p), k = colonFrom(colons, p);
    while (c != kNotFound && (k == kNotFound || c < k)) {
      edits.push_back({c, 1, ": next "});
      // The search goes on right behind the comma; the inserted "next " is never found again.
      resume = c + 1;
      c = commas.from(resume);
      k = colonFrom(colons, resume);
    }
    p = nexts.from(resume);
  }
  edits.insert(edits.end(), ifEdit, ifEnd);
}

}  // namespace tolvane
