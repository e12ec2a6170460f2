#include "console/screen.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "text/short_bytes.h"

namespace tolvane {

Screen::Screen(int rows) { setRows(rows); }

void Screen::setRows(int rows) {
  if (rows != 25 && rows != 43) throw Failure(kIllegalFunctionCall);
  drawCounter();
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows_ * kScreenColumns),
                Cell{' ', static_cast<unsigned char>(colour_)});
  leaveRow();
  row_ = 1;
  column_ = 1;
  ++changes_;
}

const Cell& Screen::cell(int r, int c) const {
  drawCounter();
  return cells_[static_cast<size_t>((r - 1) * kScreenColumns + c - 1)];
}

Text Screen::rowText(int r) const {
  Text t;
  for (int c = 1; c <= kScreenColumns; ++c) t.push_back(static_cast<char>(cell(r, c).glyph));
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

void Screen::leaveRow() {
  drawCounter();
  if (observer_) observer_->rowLeft();
}

void Screen::blankRow(int r) {
  for (int c = 1; c <= kScreenColumns; ++c)
    at(r, c) = Cell{' ', static_cast<unsigned char>(colour_)};
}

void Screen::endRow() {
  drawCounter();
  if (observer_) observer_->rowEnded();
  column_ = 1;
  if (row_ < windowRows()) {
    ++row_;
  } else {
    // The window scrolls; the last row of the screen is never touched.
    if (observer_) observer_->rowScrolledOff(cells_.data());
    auto first = cells_.begin();
    std::move(first + kScreenColumns, first + windowRows() * kScreenColumns, first);
    blankRow(windowRows());
    ++scrolls_;
  }
  ++changes_;
}

void Screen::placeCursor(int row, int column) {
  if (row < 1 || row > windowRows() || column < 1 || column > kScreenColumns + 1)
    throw Failure(kIllegalFunctionCall);
  drawCounter();
  if (row != row_) leaveRow();
  row_ = row;
  column_ = column;
  ++changes_;
}

void Screen::putGlyph(unsigned char b) {
  drawCounter();
  if (column_ > kScreenColumns) endRow();
  Cell c{b, static_cast<unsigned char>(colour_)};
  at(row_, column_) = c;
  if (observer_) observer_->glyphWritten(column_, c);
  ++column_;
  ++changes_;
}

// The same as putGlyph for each byte, but a row's share of the run goes over at once: the
// counters are drawn after every line, and the observer then hears of them in one call.
void Screen::putGlyphs(const unsigned char* glyphs, size_t count) {
  drawCounter();
  while (count > 0) {
    if (column_ > kScreenColumns) endRow();
    size_t run = std::min(count, static_cast<size_t>(kScreenColumns + 1 - column_));
    auto colour = static_cast<unsigned char>(colour_);
    Cell* cells = &at(row_, column_);
    for (size_t i = 0; i < run; ++i) cells[i] = Cell{glyphs[i], colour};
    if (observer_) observer_->glyphsWritten(column_, glyphs, run, colour);
    column_ += static_cast<int>(run);
    changes_ += run;
    glyphs += run;
    count -= run;
  }
}

void Screen::writeGlyph(unsigned char b) { putGlyph(b); }

void Screen::writeByte(unsigned char b) {
  drawCounter();
  switch (b) {
    case 7:
      ++beeps_;
      ++changes_;
      if (observer_) observer_->beep();
      return;
    case 9:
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
  if (length > room && column_ != 1) endRow();
}

void Screen::printText(std::string_view t) {
  fit(t.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(t.data());
  size_t n = t.size();
  for (size_t i = 0; i < n;) {
    // Every byte from 32 on is a glyph; only those below can be an action.
    size_t run = i;
    while (run < n && bytes[run] >= 32) ++run;
    if (run > i) {
      putGlyphs(bytes + i, run - i);
      i = run;
    } else {
      writeByte(bytes[i++]);
    }
  }
}

void Screen::printLine(std::string_view t) {
  printText(t);
  endRow();
}

void Screen::printNumber(long long i) {
  // The number and a blank, written as one run: all of them are glyphs.
  char number[kNumberRoom + 1];
  char* end = std::end(number);
  end[-1] = ' ';
  char* start = spellNumber(i, end - 1);
  auto length = static_cast<size_t>(end - start);
  fit(length);
  putGlyphs(reinterpret_cast<const unsigned char*>(start), length);
}

void Screen::printTab(int c) {
  drawCounter();
  int target = c >= 1 ? (c - 1) % kScreenColumns + 1 : 1;
  if (column_ == target) return;
  if (column_ > target) endRow();
  while (column_ < target) putGlyph(' ');
}

void Screen::clearScreen() {
  leaveRow();
  for (int r = 1; r <= rows_; ++r) blankRow(r);
  row_ = 1;
  column_ = 1;
  ++changes_;
}

// A counter is kept when it stands whole in its row from column on, so that the fit rule
// moves nothing. The one kept before it is drawn first unless the new one covers it.
bool Screen::keep(int column, size_t length, bool isCount) {
  if (length > static_cast<size_t>(kScreenColumns + 1 - column)) return false;
  if (kept_.held && (kept_.row != row_ || kept_.column != column || kept_.colour != colour_ ||
                     kept_.length > length || kept_.isCount != isCount))
    drawCounter();
  if (!kept_.held) {
    kept_.held = true;
    kept_.isCount = isCount;
    kept_.labelLength = 0;
    kept_.row = row_;
    kept_.column = column;
    kept_.colour = static_cast<unsigned char>(colour_);
  }
  kept_.length = length;
  column_ = column + static_cast<int>(length);
  ++changes_;
  return true;
}

void Screen::showOtherCounter(int column, std::string_view label, std::string_view digits) {
  if (column < 1 || column > kScreenColumns) throw Failure(kIllegalFunctionCall);
  auto* glyphs = reinterpret_cast<char*>(kept_.glyphs.data());
  // A byte below 32 may be an action: such a counter is not kept.
  auto glyphsOnly = [](std::string_view t) { return !anyBelow32(t.data(), t.size()); };
  // The label is looked at only when it is not the one the kept counter begins with.
  bool sameLabel = kept_.held && kept_.labelLength == label.size() &&
                   sameShort(glyphs, label.data(), label.size());
  if (!glyphsOnly(digits) || (!sameLabel && !glyphsOnly(label)) ||
      !keep(column, label.size() + digits.size(), false)) {
    moveToColumn(column);
    printText(label);
    printText(digits);
    return;
  }
  // keep() starts a new counter with no label, so the one compared above is still there only
  // when its length still stands.
  if (!sameLabel || kept_.labelLength != label.size()) {
    copyShort(glyphs, label.data(), label.size());
    kept_.labelLength = label.size();
  }
  copyShort(glyphs + label.size(), digits.data(), digits.size());
}

void Screen::showOtherCount(int column, long long value) {
  if (column < 1 || column > kScreenColumns) throw Failure(kIllegalFunctionCall);
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  size_t length = 3;  // the sign position, a digit and the blank behind
  for (unsigned long long power = 10; magnitude >= power && length < 22; power *= 10) ++length;
  if (!keep(column, length, true)) {
    moveToColumn(column);
    printNumber(value);
    return;
  }
  kept_.value = value;
  // The values spelt with as many digits, d: 10^(d-1) to 10^d - 1 (0 among the one-digit
  // ones), or their negatives. Past 18 digits no count is taken as the same length.
  size_t digits = length - 2;
  if (digits > 18) {
    kept_.sameLengthFrom = 0;
    kept_.sameLengthTo = -1;
    return;
  }
  long long low = 1;
  for (size_t d = 1; d < digits; ++d) low *= 10;
  long long high = low * 10 - 1;
  if (digits == 1) low = 0;
  kept_.sameLengthFrom = value < 0 ? -high : low;
  kept_.sameLengthTo = value < 0 ? (digits == 1 ? -1 : -low) : high;
}

void Screen::drawCounter() const {
  if (!kept_.held) return;
  kept_.held = false;
  kept_.sameLengthFrom = 0;
  kept_.sameLengthTo = -1;
  unsigned char* glyphs = kept_.glyphs.data();
  if (kept_.isCount) {
    char number[kNumberRoom + 1];
    char* end = std::end(number);
    end[-1] = ' ';
    std::copy(spellNumber(kept_.value, end - 1), end, glyphs);
  }
  Cell* cells = &cells_[static_cast<size_t>((kept_.row - 1) * kScreenColumns + kept_.column - 1)];
  for (size_t i = 0; i < kept_.length; ++i) cells[i] = Cell{glyphs[i], kept_.colour};
  if (observer_) observer_->glyphsWritten(kept_.column, glyphs, kept_.length, kept_.colour);
}

}  // namespace tolvane
