/*
 * Collects the current screen row as glyph bytes and hands it to the sink as UTF-8. All output
 * goes through send(), where sent_ counts the columns already handed on, so a row shown in parts
 * goes out once. After showRowForEcho() the next row end writes nothing.
 */
#include "console/transcript.h"

#include <algorithm>
#include <cstring>

#include "text/cp437.h"

namespace tolvane {

Transcript::Transcript(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {
  row_.fill(' ');
}

void Transcript::glyphWritten(int column, Cell cell) {
  row_[static_cast<size_t>(column - 1)] = cell.glyph;
}

void Transcript::glyphsWritten(int column, const unsigned char* glyphs, size_t count,
                               unsigned char) {
  std::memcpy(row_.data() + column - 1, glyphs, count);
}

size_t Transcript::usedColumns() const {
  size_t used = row_.size();
  while (used > 0 && showsBlank(row_[used - 1])) --used;
  return used;
}

void Transcript::send(size_t used, bool ended) {
  if (ended && echoed_) {
    // The terminal's echo of the answer has shown the rest of the row and its end.
    echoed_ = false;
    sent_ = 0;
    return;
  }
  line_.clear();
  // With sent_ 5 and used 8, only columns 6 to 8 go out.
  for (size_t i = sent_; i < used; ++i) line_ += glyphUtf8(row_[i]);
  if (ended) line_ += '\n';
  if (!line_.empty()) sink_(line_);
  // Blanks written over shown glyphs can make used smaller than sent_; lowering sent_ would send
  // those columns twice.
  sent_ = ended ? 0 : std::max(sent_, used);
}

void Transcript::writeRow() {
  send(usedColumns(), true);
  row_.fill(' ');
}

void Transcript::showRowSoFar() { send(usedColumns(), false); }

void Transcript::showRowForEcho(int cursorColumn) {
  // The cursor's own cell is left out: column 9 sends eight cells.
  send(static_cast<size_t>(cursorColumn - 1), false);
  echoed_ = true;
}

std::string Transcript::rowUpTo(int cursorColumn) const {
  std::string row;
  for (size_t i = 0; i + 1 < static_cast<size_t>(cursorColumn) && i < row_.size(); ++i)
    row += glyphUtf8(row_[i]);
  return row;
}

void Transcript::rowEnded() { writeRow(); }

void Transcript::rowLeft() {
  if (usedColumns() > 0) writeRow();
}

void Transcript::finish() { rowLeft(); }

}  // namespace tolvane
