#include "rewrite/next_splitting.h"

#include "rewrite/aligned_rebuild.h"

namespace tolvane {

void splitNextLists(LineScratch& scratch, Text& codeText, Text& scanText) {
  if (scanText.find("next") == npos) return;  // no NEXT: nothing to split, and nothing to copy
  ForwardSearch nexts(scanText, "next "), commas(scanText, ","), colons(scanText, ":");
  Rebuild out(scratch, codeText, scanText);
  size_t p = nexts.from(0);
  while (p != npos) {
    size_t resume = p + 1;
    size_t c = commas.from(p), k = colons.from(p);
    while (c != npos && (k == npos || c < k)) {
      out.replace(c, 1, ": next ");
      // The search goes on right behind the comma; the inserted "next " is never found again.
      resume = c + 1;
      c = commas.from(resume);
      k = colons.from(resume);
    }
    p = nexts.from(resume);
  }
  out.finish(codeText, scanText);
}

}  // namespace tolvane
