#include "text/console/transcript.h"

#include <cstring>

#include "text/cp437.h"

namespace tolvane {

namespace {

// Bytes drawn as a blank cell.
bool showsBlank(unsigned char b) { return b == ' ' || b == 0; }

}  // namespace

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

bool Transcript::rowIsBlank() const {
  for (unsigned char b : row_)
    if (!showsBlank(b)) return false;
  return true;
}

void Transcript::writeRow() {
  size_t used = row_.size();
  while (used > 0 && showsBlank(row_[used - 1])) --used;
  line_.clear();
  for (size_t i = 0; i < used; ++i) line_ += glyphUtf8(row_[i]);
  line_ += '\n';
  sink_(line_);
  row_.fill(' ');
}

void Transcript::rowEnded() { writeRow(); }

void Transcript::rowLeft() {
  if (!rowIsBlank()) writeRow();
}

void Transcript::finish() { rowLeft(); }

}  // namespace tolvane
