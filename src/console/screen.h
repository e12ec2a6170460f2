#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "console/colours.h"
#include "text/short_bytes.h"
#include "text/text.h"

namespace tolvane {

/// The number of columns of the screen.
inline constexpr int kScreenColumns = 80;

/// One character cell: a code page 437 byte and its colour (0 to 31).
struct Cell {
  unsigned char glyph = ' ';
  unsigned char colour = kStartColour;
  friend bool operator==(const Cell&, const Cell&) = default;
};

/// A glyph drawn as an empty cell: the blank and byte 0.
inline bool showsBlank(unsigned char glyph) { return glyph == ' ' || glyph == 0; }

/// Told what the screen does, so a transcript or a terminal can follow it.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  /// A glyph was written at column (1 to 80) of the cursor's row.
  virtual void glyphWritten(int column, Cell cell) = 0;
  /// count glyphs of one colour were written from column on, in the cursor's row.
  virtual void glyphsWritten(int column, const unsigned char* glyphs, size_t count,
                             unsigned char colour) {
    for (size_t i = 0; i < count; ++i)
      glyphWritten(column + static_cast<int>(i), Cell{glyphs[i], colour});
  }
  /// The cursor's row ended: the cursor goes to column 1 of the next row.
  virtual void rowEnded() = 0;
  /// The cursor left its row without ending it (clear, home, up, down).
  virtual void rowLeft() = 0;
  /// The window is about to scroll: its top row (80 cells) goes.
  virtual void rowScrolledOff(const Cell* /*cells*/) {}
  virtual void beep() = 0;
};

/// The PC text screen as plain data: 80 columns, a text window that scrolls, a cursor, a colour.
class Screen {
 public:
  /// A blank screen of rows rows (25 or 43).
  explicit Screen(int rows = 25);

  /// Shows t at the cursor under the fit rule.
  void printText(std::string_view t);
  /// Shows t under the fit rule, then ends the row.
  void printLine(std::string_view t);
  /// Shows the sign position, the digits and one blank, under the fit rule.
  void printNumber(long long i);
  /// Moves to column c of the row by writing blanks.
  void printTab(int c);
  /// Sets the colour of everything written later. Inline, as the next one: the passes call both
  /// for every line.
  void setColour(int f) {
    if (f < 0 || f > 31) throw Failure(kIllegalFunctionCall);
    colour_ = f;
  }
  /// Puts the cursor into column c (1 to 80) of its row.
  void moveToColumn(int c) {
    if (c < 1 || c > kScreenColumns) throw Failure(kIllegalFunctionCall);
    column_ = c;
    ++changes_;
  }
  /// Blanks the whole screen and puts the cursor at row 1, column 1.
  void clearScreen();
  /// Switches to rows rows: the screen is cleared.
  void setRows(int rows);
  /// Writes one byte at the cursor: a glyph, or the action of bytes 7, 9-13, 28-31.
  void writeByte(unsigned char b);
  /// Writes one byte as its glyph, whatever byte it is.
  void writeGlyph(unsigned char b);
  /// Ends the row: the cursor goes to column 1 of the next row, scrolling at the bottom.
  void endRow();
  /// Puts the cursor at row (1 to windowRows()) and column (1 to 81), as a line editor does.
  void placeCursor(int row, int column);
  /// Shows a counter as moveToColumn(column), printText(label) and printText(digits) do. A
  /// counter that fits its row is kept instead and spelt into its cells only when the screen is
  /// next read (a frame is drawn) or otherwise changed (its row left or ended, more written).
  /// digits are decimal digits.
  void showCounter(int column, std::string_view label, std::string_view digits) {
    // The same counter at the same place, as many digits long, as Pass 1 shows line after line:
    // only the digits change. (A byte below 32 may be an action: a counter with one in its
    // label is not kept.)
    auto* glyphs = reinterpret_cast<char*>(kept_.glyphs.data());
    if (kept_.held && !kept_.isCount && kept_.column == column && kept_.row == row_ &&
        kept_.colour == colour_ && kept_.labelLength == label.size() &&
        kept_.length == label.size() + digits.size() &&
        sameShort(glyphs, label.data(), label.size())) {
      copyShort(glyphs + label.size(), digits.data(), digits.size());
      column_ = column + static_cast<int>(kept_.length);
      ++changes_;
      return;
    }
    showOtherCounter(column, label, digits);
  }
  /// Shows a count as moveToColumn(column) and printNumber(value) do, kept the same way.
  void showCount(int column, long long value) {
    // The count kept there already, and as many digits long: only the value changes. (No
    // value is as long as the counts of no kept count.)
    if (value >= kept_.sameLengthFrom && value <= kept_.sameLengthTo && kept_.column == column &&
        kept_.row == row_ && kept_.colour == colour_) {
      kept_.value = value;
      column_ = column + static_cast<int>(kept_.length);
      ++changes_;
      return;
    }
    showOtherCount(column, value);
  }
  /// Spells a kept counter into its cells and tells the observer: the screen is shown now.
  void drawCounter() const;

  int rows() const { return rows_; }
  /// Rows of the text window (all rows but the last).
  int windowRows() const { return rows_ - 1; }
  /// The cursor's row, 1 to windowRows().
  int cursorRow() const { return row_; }
  /// The cursor's column, 1 to 81 (81: a wrap is pending).
  int cursorColumn() const { return column_; }
  int colour() const { return colour_; }
  /// The cell at row r, column c (both from 1).
  const Cell& cell(int r, int c) const;
  /// The bytes of row r, trailing blanks removed.
  Text rowText(int r) const;
  /// Counts every change, so a display can tell whether to draw.
  uint64_t changes() const { return changes_; }
  /// Counts the scrolls of the text window, so an editor can follow its text up.
  uint64_t scrolls() const { return scrolls_; }
  /// Counts the beeps, so a display can sound the ones it has not sounded yet.
  uint64_t beeps() const { return beeps_; }
  /// Sends every event to observer (nullptr: none).
  void setObserver(ScreenObserver* observer) { observer_ = observer; }

 private:
  void fit(size_t length);
  void putGlyph(unsigned char b);
  void putGlyphs(const unsigned char* glyphs, size_t count);
  void leaveRow();
  void blankRow(int r);
  bool keep(int column, size_t length, bool isCount);
  void showOtherCounter(int column, std::string_view label, std::string_view digits);
  void showOtherCount(int column, long long value);
  Cell& at(int r, int c) { return cells_[static_cast<size_t>((r - 1) * kScreenColumns + c - 1)]; }

  // A counter shown but not yet in the cells; drawn before anything else reads or changes them.
  struct KeptCounter {
    bool held = false;
    bool isCount = false;
    int row = 1;
    int column = 1;
    size_t length = 0;
    size_t labelLength = 0;  // a counter's glyphs begin with its label
    unsigned char colour = kStartColour;
    long long value = 0;
    // The counts spelt as long as value; none unless a count is kept.
    long long sameLengthFrom = 0, sameLengthTo = -1;
    std::array<unsigned char, kScreenColumns> glyphs{};
  };

  int rows_;
  int row_ = 1;
  int column_ = 1;
  int colour_ = kStartColour;
  uint64_t changes_ = 0;
  uint64_t scrolls_ = 0;
  uint64_t beeps_ = 0;
  // Drawing a kept counter changes nothing that can be seen, so a reader may do it.
  mutable std::vector<Cell> cells_;
  mutable KeptCounter kept_;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace tolvane
