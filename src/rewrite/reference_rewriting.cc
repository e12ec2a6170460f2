#include "rewrite/reference_rewriting.h"

#include "analysis/labels.h"
#include "analysis/reference_scan.h"
#include "rewrite/aligned_rebuild.h"

namespace tolvane {

// Pass 2 kept each line's references in text order; those behind the statement part stand in
// the remark or DATA tail, which is never rewritten. The edits stand between them: none is
// at the digits of a reference.
void rewriteReferences(RunState& run, PreparedLine& line, const LineEdits& edits) {
  auto i = static_cast<size_t>(run.lineIndex);
  const uint32_t first = run.firstKeptReference[i], last = run.firstKeptReference[i + 1];
  const KeptReferences& kept = run.keptReferences;
  const size_t length = line.scanText.size();
  if ((first == last || kept[first].start - line.codeStart >= length) && edits.empty()) return;
  Rebuild out(run.scratch, line.codeText, line.scanText);
  const LineEdit* edit = edits.data();
  const LineEdit* const end = edit + edits.size();
  for (uint32_t k = first; k != last; ++k) {
    const KeptReference* r = &kept[k];
    size_t at = r->start - line.codeStart;
    if (at >= length) break;
    for (; edit != end && edit->at < at; ++edit) out.replace(edit->at, edit->count, edit->text);
    std::optional<LabelName> room;
    std::string_view label = labelName(run, run.labelOf[static_cast<size_t>(r->line())], room);
    if (standsForGoto(r->keyword()))
      out.replace(at, r->length, "goto ", label);
    else
      out.replace(at, r->length, label);
  }
  for (; edit != end; ++edit) out.replace(edit->at, edit->count, edit->text);
  out.finish(line.codeText, line.scanText);
}

}  // namespace tolvane
