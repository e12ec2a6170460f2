#include "rewrite/reference_rewriting.h"

#include "analysis/labels.h"
#include "analysis/reference_scan.h"
#include "rewrite/aligned_rebuild.h"

namespace tolvane {

// Pass 2 kept each line's references in text order; those behind the statement part stand in
// the remark or DATA tail, which is never rewritten.
void rewriteReferences(RunState& run, PreparedLine& line) {
  auto i = static_cast<size_t>(run.lineIndex);
  const uint32_t first = run.firstKeptReference[i], last = run.firstKeptReference[i + 1];
  const KeptReferences& kept = run.keptReferences;
  if (first == last || kept[first].start - line.codeStart >= line.scanText.size()) return;
  Rebuild out(run.scratch, line.codeText, line.scanText);
  for (uint32_t k = first; k != last; ++k) {
    const KeptReference* r = &kept[k];
    size_t at = r->start - line.codeStart;
    if (at >= line.scanText.size()) break;
    std::optional<LabelName> room;
    std::string_view label = labelName(run, run.labelOf[static_cast<size_t>(r->line())], room);
    if (standsForGoto(r->keyword()))
      out.replace(at, r->length, "goto ", label);
    else
      out.replace(at, r->length, label);
  }
  out.finish(line.codeText, line.scanText);
}

}  // namespace tolvane
