#include "rewrite/reference_rewriting.h"

#include "analysis/labels.h"
#include "analysis/line_numbers.h"
#include "analysis/reference_scan.h"
#include "rewrite/line_preparation.h"

namespace tolvane {

void rewriteReferences(const RunState& run, Text& codeText, Text& scanText) {
  referenceScan(
      scanText,
      [&run](const Text& keyword, std::string_view digits) -> std::optional<Text> {
        // Pass 2 has checked every reference that can stand here.
        auto j = findLineIndex(run, lineNumberOf(digits));
        if (!j) throw Failure(kUndefinedLineNumber);
        Text label = labelText(run, run.labelOf[static_cast<size_t>(*j)]);
        if (keyword == "then" || keyword == "else") return "goto " + label;
        return label;
      },
      &codeText);
  checkAligned(codeText, scanText);
}

}  // namespace tolvane
