#pragma once

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// Does to line what the interpreter's loader does to a line typed for other interpreters: in
/// its code (outside literals, the items of its DATA statements and its remark), the letters GO
/// that start a word, followed by blanks and then TO or SUB (either case), lose those blanks.
void joinGoWords(Text& line);

/// Whether "go" and a blank stand anywhere in t, in either case: joining changes nothing
/// without.
bool mayJoin(std::string_view t);
/// Pass 1's way with a line read as line that mayJoin holds: joins it in room and notes
/// whether that changed it.
std::string_view joinFirstTime(RunState& run, std::string_view line, Text& room);

/// readSourceLine in Pass 1, which finds out which lines joining changes, so that the later
/// passes join only those; it starts with none noted as joined. Inline: the pass calls it for
/// every line.
inline std::string_view readSourceLineFirstTime(RunState& run, Text& room) {
  std::string_view line = run.files.readLineView(kInputFile, room);
  return mayJoin(line) ? joinFirstTime(run, line, room) : line;
}

/// readSourceLine for a line of Pass 1, or for one of a later pass that joining changes.
std::string_view readJoinedLine(RunState& run, Text& room);

/// readSourceLine for a program whose lines the file holds in another order: the line in hand,
/// lineIndex, from the file's lines, which the pass reads all at its first line.
std::string_view readInNumberOrder(RunState& run, Text& room);

/// The next line of the input as the interpreter would have loaded it: read, then joinGoWords.
/// A view into the kept input, unless reading or joining changed the line: then it is made in
/// room. Inline: the later passes take almost every line straight as it was read.
inline std::string_view readSourceLine(RunState& run, Text& room) {
  // A program in number order notes every line as joined: such lines are all read apart.
  if (run.pass > 1 && !run.joinedLines[static_cast<size_t>(run.lineIndex)])
    return run.files.readLineView(kInputFile, room);
  return readJoinedLine(run, room);
}

}  // namespace tolvane
