#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "analysis/labels.h"
#include "rewrite/if_expansion.h"
#include "rewrite/line_rebuild.h"
#include "rewrite/masked_copy.h"
#include "rewrite/next_splitting.h"
#include "support/memory_run_state.h"

namespace tolvane::testing {

/// A run state whose lines carry given numbers and label numbers.
struct LabelledRun : MemoryRunState {
  /// One line per pair: its line number and its label number (0: none).
  LabelledRun(std::initializer_list<std::pair<int, int>> lines, int labelDigits) {
    run.firstLineOf.assign(65536, -1);
    int i = 0;
    for (auto [number, label] : lines) {
      run.lineNumbers[static_cast<size_t>(i)] = static_cast<uint16_t>(number);
      run.labelOf[static_cast<size_t>(i)] = static_cast<int16_t>(label);
      if (run.firstLineOf[static_cast<size_t>(number)] < 0)
        run.firstLineOf[static_cast<size_t>(number)] = static_cast<int16_t>(i);
      ++i;
    }
    run.lastLineIndex = i - 1;
    run.labelDigits = labelDigits;
    run.nextLabelNumber = *std::max_element(run.labelOf.begin(), run.labelOf.end()) + 1;
    spellLabels(run);
  }
};

/// text seen through room, which holds it and kReadableBehind bytes behind it, as a prepared
/// line's copies have.
inline ScanText withRoomBehind(Text& room, const Text& text) {
  room = text;
  room.append(kReadableBehind, '\0');
  return tolvane::withRoomBehind({room.data(), text.size()}, room);
}

/// Both copies with edits in position order made, as Pass 3 makes them among the references.
inline void applyEdits(RewriteScratch& scratch, Text& code, Text& scan, const LineEdits& edits) {
  Rebuild out(scratch, code, scan);
  for (const LineEdit& edit : edits) out.replace(edit.at, edit.count, edit.text);
  PreparedLine made;
  out.finish(made);
  code = made.code();
  scan = made.scan();
}

/// Both copies with their IFs expanded and their NEXT lists split, the searches made whatever
/// the line holds (Pass 3 leaves them out where the preparation found no "if" or "ne").
inline void expandIfsAndSplitNextLists(Text& code, Text& scan,
                                       ThenAtTheEnd thenAtTheEnd = ThenAtTheEnd::kOpensBlock) {
  RewriteScratch scratch;
  Text room;
  ScanText searched = withRoomBehind(room, scan);
  findIfEdits(searched, scratch.ifEdits, thenAtTheEnd);
  findNextEdits(searched, scratch.ifEdits, scratch.statementEdits);
  applyEdits(scratch, code, scan, scratch.statementEdits);
}

/// The code of a line with its IFs expanded and its NEXT lists split, as the rewriting before
/// leaves it: literals masked in the analysis copy, which keeps the code's length.
inline Text expandedCode(const Text& code) {
  Text scan = maskedCopy(code);
  Text out = code;
  expandIfsAndSplitNextLists(out, scan);
  EXPECT_EQ(out.size(), scan.size()) << code;
  return out;
}

}  // namespace tolvane::testing
