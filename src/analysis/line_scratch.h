#pragma once

#include <string_view>
#include <vector>

#include "analysis/reference_scan.h"
#include "text/text.h"

namespace tolvane {

/// The three texts Pass 3 makes of one source line.
struct PreparedLine {
  /// The statement part as it will be written.
  Text codeText;
  /// The same bytes with literals masked, for every search; always as long as codeText.
  Text scanText;
  /// The remark or DATA tail in the source's own case, or empty.
  Text tailText;
  /// Where codeText begins in the source line (behind the line number).
  size_t codeStart = 0;
  /// False when scanText holds no "if", and no "next": the IF and NEXT rewrites are not set
  /// up for the many lines that cannot need them.
  bool mayHoldIf = true, mayHoldNext = true;
};

/// Pass 3: one change to both copies of a line, at a position of the line as prepared: count
/// bytes from at give way to text.
struct LineEdit {
  size_t at;
  size_t count;
  std::string_view text;
};
using LineEdits = std::vector<LineEdit>;

/// The room the work on one line reuses from line to line, so that a line allocates nothing
/// once a longer one has been seen.
struct LineScratch {
  /// Pass 2: the references of the line in hand.
  std::vector<Reference> references;
  /// Pass 2: a line's check text, made only to report an undefined reference.
  Text checkText;
  /// Every pass: the line in hand when reading had to change it (else it is a view).
  Text raw;
  /// Pass 3: the line in hand as prepared.
  PreparedLine line;
  /// Pass 3: the line's IF edits, and those with the NEXT edits among them.
  LineEdits ifEdits, statementEdits;
  /// Pass 3: the two copies a rebuild makes; they trade places with the old ones.
  Text rebuiltCode, rebuiltScan;
  /// Pass 3 in display mode: the output line shown.
  Text shownLine;
};

}  // namespace tolvane
