#include "rewrite/reference_rewriting.h"

#include <algorithm>
#include <array>

#include "analysis/labels.h"
#include "analysis/reference_scan.h"
#include "rewrite/aligned_rebuild.h"

namespace tolvane {

namespace {

// Per keyword, how many bytes at the front of "goto " and the label a reference leaves out:
// all of "goto ", but behind "then" and "else".
constexpr auto kGotoSkip = [] {
  std::array<uint8_t, std::size(kStandsForGoto)> skip{};
  for (size_t k = 0; k < skip.size(); ++k)
    skip[k] = kStandsForGoto[k] ? 0 : static_cast<uint8_t>(kGotoWord.size());
  return skip;
}();

// Pass 2 kept each line's references in text order, all in the code: none in a remark or in
// the items of a DATA statement. The edits stand between them, or right in front of digits. Never
// inlined: the lines with nothing to change would pay for the registers its loop saves.
[[gnu::noinline]] void rebuildLine(RunState& run, PreparedLine& line, const LineEdits& edits,
                                   uint32_t first, uint32_t last) {
  const KeptReferences& kept = run.keptReferences;
  const size_t length = line.length;
  Rebuild out(run.scratch, line.code(), line.scan());
  const LineEdit* edit = edits.data();
  const LineEdit* const end = edit + edits.size();
  // Before calm a reference has no edit at or before it and stands in the statements: it
  // compares one number. An edit at a reference's digits puts its text in front of them (the
  // blank and colon behind a THEN that the digits follow at once).
  auto calmUpTo = [&] { return std::min(edit != end ? edit->at : npos, length); };
  size_t calm = calmUpTo();
  const SpeltLabels labels(run);
  const bool cut = !line.cuts.empty();
  for (size_t k = length != 0 ? first : last; k != last;) {
    std::span<const KeptReference> together = kept.together(k, last);
    k += together.size();
    for (const KeptReference& r : together) {
      size_t at = r.start - line.codeStart;
      if (cut) [[unlikely]]
        at = codePlaceOf(line, at);
      if (at >= calm) {
        if (at >= length) {
          k = last;
          break;
        }
        for (; edit != end && edit->at <= at; ++edit)
          out.replace(edit->at, edit->count, edit->text);
        calm = calmUpTo();
      }
      const char* spelt = labels.withGoto(run.labelOf[static_cast<size_t>(r.line())]);
      size_t skip = kGotoSkip[r.keyword()];
      out.replace(at, r.length, BlockText{spelt + skip, labels.withGotoLength - skip});
    }
  }
  for (; edit != end; ++edit) out.replace(edit->at, edit->count, edit->text);
  out.finish(line);
}

}  // namespace

// Most lines have nothing to change: they are told apart before the rebuild is set up.
void rewriteReferences(RunState& run, PreparedLine& line, const LineEdits& edits) {
  auto i = static_cast<size_t>(run.lineIndex);
  const uint32_t first = run.firstKeptReference[i], last = run.firstKeptReference[i + 1];
  if (edits.empty() && (first == last || codePlaceOf(line, run.keptReferences[first].start -
                                                               line.codeStart) >= line.length))
    return;
  rebuildLine(run, line, edits, first, last);
}

}  // namespace tolvane
