#pragma once

#include <string_view>
#include <vector>

#include "analysis/reference_scan.h"
#include "text/text.h"

namespace tolvane {

/// How many bytes may be read behind the end of a prepared line's copies: a search can take
/// sixteen bytes at a time up to the end without a copy.
inline constexpr size_t kReadableBehind = 16;

/// The three texts Pass 3 makes of one source line.
struct PreparedLine {
  /// The statement part as it will be written.
  std::string_view code() const { return {codeRoom.data(), length}; }
  /// The same bytes with literals masked, for every search.
  std::string_view scan() const { return {scanRoom.data(), length}; }
  /// Both copies' bytes stand in the first length bytes of these; their sizes are room kept
  /// from line to line, so that a line is written without the room being filled first. At
  /// least kReadableBehind bytes of room stand behind the length.
  Text codeRoom, scanRoom;
  size_t length = 0;
  /// The remark or DATA tail in the source's own case, or empty: what no code follows.
  Text tailText;
  /// The DATA statements that code follows, each up to its colon, in the source's own case.
  std::vector<Text> dataTails;
  /// Where those stood in the line behind its number, and how many bytes went with each (its
  /// colon too): both copies hold the code around them.
  struct Cut {
    size_t at, count;
  };
  std::vector<Cut> cuts;
  /// Where code() begins in the source line (behind the line number).
  size_t codeStart = 0;
  /// False when scan() holds no "if", and no "next": the IF and NEXT rewrites are not set
  /// up for the many lines that cannot need them.
  bool mayHoldIf = true, mayHoldNext = true;
};

/// Where a place of the source line behind its number stands in the prepared line's copies.
inline size_t codePlaceOf(const PreparedLine& line, size_t sourcePlace) {
  size_t place = sourcePlace;
  for (const PreparedLine::Cut& cut : line.cuts)
    if (cut.at < sourcePlace) place -= cut.count;
  return place;
}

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
  /// Pass 3: the room of the two copies a rebuild makes; it trades places with the old ones.
  Text rebuiltCode, rebuiltScan;
  /// Pass 3 in display mode: the output line shown.
  Text shownLine;
};

}  // namespace tolvane
