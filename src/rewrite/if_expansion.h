#pragma once

#include <string_view>

#include "analysis/line_scratch.h"
#include "text/text.h"

namespace tolvane {

/// What an IF whose THEN is the last word of its line is.
enum class ThenAtTheEnd {
  /// The start of a block IF, written over the lines behind it (a file with lines without a
  /// number, which no line-numbered interpreter runs).
  kOpensBlock,
  /// An IF with an empty THEN part, closed at once (a program whose every line has a number).
  kEmptyPart,
};

/// The edits, in position order, that turn every one-line IF ... THEN ... ELSE of the line, and
/// every IF ... GOTO, into the statements of a block IF. IF, THEN and ELSE count followed by a
/// blank or the line's end, or standing as words: no letter right before or behind them.
/// kReadableBehind bytes behind scan's end may be read.
void findIfEdits(std::string_view scan, LineEdits& edits, ThenAtTheEnd thenAtTheEnd);

}  // namespace tolvane
