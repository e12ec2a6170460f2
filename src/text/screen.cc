/*
 * Models a text screen as a grid of cells, each a glyph with its colour, and a cursor counted from
 * 1. Printing comes down to putGlyph, which fills a cell, and endRow, which moves down or scrolls;
 * writeByte first picks out the bytes that act instead of showing. The observer is told before the
 * cursor jumps to another row, and changes_ grows as cells or the cursor change.
 */
#include "text/screen.h"

#include <algorithm>

namespace tolvane {

Screen::Screen(int rows) { setRows(rows); }

void Screen::setRows(int rows) {
  if (rows != 25 && rows != 43) throw Failure(kIllegalFunctionCall);
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows_ * kScreenColumns), Cell{' ', static_cast<unsigned char>(colour_)});
  leaveRow();
  row_ = 1;
  column_ = 1;
  ++changes_;
}

const Cell& Screen::cell(int r, int c) const {
  return cells_[static_cast<size_t>((r - 1) * kScreenColumns + c - 1)];
}

Text Screen::rowText(int r) const {
  Text t;
  for (int c = 1; c <= kScreenColumns; ++c) t.push_back(static_cast<char>(cell(r, c).glyph));
  // In a blank row the search gives npos, and npos + 1 is 0, so the whole text is erased.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

void Screen::leaveRow() {
  if (observer_) observer_->rowLeft();
}

void Screen::blankRow(int r) {
  for (int c = 1; c <= kScreenColumns; ++c) at(r, c) = Cell{' ', static_cast<unsigned char>(colour_)};
}

void Screen::endRow() {
  if (observer_) observer_->rowEnded();
  column_ = 1;
  if (row_ < windowRows()) {
    ++row_;
  } else {
    // The window scrolls; the last row of the screen is never touched.
    auto first = cells_.begin();
    // The ranges overlap, which a front-to-back move allows because the target starts before the
    // source. The cursor's row stays the same.
    std::move(first + kScreenColumns, first + windowRows() * kScreenColumns, first);
    blankRow(windowRows());
    ++scrolls_;
  }
  ++changes_;
}

void Screen::placeCursor(int row, int column) {
  // One past the last column is a valid place: the cursor rests there once a row is full.
  if (row < 1 || row > windowRows() || column < 1 || column > kScreenColumns + 1)
    throw Failure(kIllegalFunctionCall);
  if (row != row_) leaveRow();
  row_ = row;
  column_ = column;
  ++changes_;
}

void Screen::putGlyph(unsigned char b) {
  // The wrap waits for the next glyph, so an endRow right after a full row leaves no empty row
  // behind it.
  if (column_ > kScreenColumns) endRow();
  Cell c{b, static_cast<unsigned char>(colour_)};
  at(row_, column_) = c;
  if (observer_) observer_->glyphWritten(column_, c);
  ++column_;
  ++changes_;
}

void Screen::writeGlyph(unsigned char b) { putGlyph(b); }

void Screen::writeByte(unsigned char b) {
  switch (b) {
    case 7:
      ++beeps_;
      ++changes_;
      if (observer_) observer_->beep();
      return;
    case 9:
      // Writes at least one blank: from column 3 six of them lead to column 9, and from column 9
      // eight lead to 17.
      do putGlyph(' ');
      while ((column_ - 1) % 8 != 0);
      return;
    case 10:
    case 13:
      endRow();
      return;
    case 11:
      leaveRow();
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      leaveRow();
      for (int r = 1; r <= windowRows(); ++r) blankRow(r);
      row_ = 1;
      column_ = 1;
      break;
    case 28:
      if (column_ < kScreenColumns) ++column_;
      break;
    case 29:
      // From one past the last column this steps onto the last one; at column 1 it stays.
      column_ = std::max(1, std::min(column_, kScreenColumns + 1) - 1);
      break;
    case 30:
      leaveRow();
      row_ = std::max(1, row_ - 1);
      break;
    case 31:
      leaveRow();
      row_ = std::min(windowRows(), row_ + 1);
      break;
    default:
      putGlyph(b);
      return;
  }
  ++changes_;
}

void Screen::fit(size_t length) {
  size_t room = static_cast<size_t>(kScreenColumns - (column_ - 1));
  // A text too long for the rest of the row starts on a fresh one; at column 1 that would gain
  // nothing, so it is left to wrap in putGlyph.
  if (length > room && column_ != 1) endRow();
}

void Screen::printText(const Text& t) {
  fit(t.size());
  for (char c : t) {
    auto b = static_cast<unsigned char>(c);
    // Every byte from 32 on is a glyph; only those below can be an action.
    if (b >= 32)
      putGlyph(b);
    else
      writeByte(b);
  }
}

void Screen::printLine(const Text& t) {
  printText(t);
  endRow();
}

void Screen::printNumber(long long i) {
  Text number = numberText(i);
  number += ' ';
  printText(number);
}

void Screen::printTab(int c) {
  // Columns past the width wrap round, so kScreenColumns + 5 means 5, and anything below 1 means
  // 1. A target left of the cursor is reached on the next row.
  int target = c >= 1 ? (c - 1) % kScreenColumns + 1 : 1;
  if (column_ == target) return;
  if (column_ > target) endRow();
  while (column_ < target) putGlyph(' ');
}

void Screen::setColour(int f) {
  if (f < 0 || f > 31) throw Failure(kIllegalFunctionCall);
  colour_ = f;
}

void Screen::moveToColumn(int c) {
  if (c < 1 || c > kScreenColumns) throw Failure(kIllegalFunctionCall);
  column_ = c;
  ++changes_;
}

// Blanks all rows_, where byte 12 in writeByte stops at windowRows().
void Screen::clearScreen() {
  leaveRow();
  for (int r = 1; r <= rows_; ++r) blankRow(r);
  row_ = 1;
  column_ = 1;
  ++changes_;
}

}  // namespace tolvane
