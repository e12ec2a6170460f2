#pragma once

#include <vector>

#include "analysis/reference_scan.h"
#include "text/text.h"

namespace tolvane {

/// The room the work on one line reuses from line to line, so that a line allocates nothing
/// once a longer one has been seen.
struct LineScratch {
  /// Pass 2: the references of the line in hand.
  std::vector<Reference> references;
  /// Pass 2: a line's check text, made only to report an undefined reference.
  Text checkText;
  /// Every pass: the line in hand when reading had to change it (else it is a view).
  Text raw;
  /// Pass 3 in display mode: the output line shown.
  Text shownLine;
};

}  // namespace tolvane
