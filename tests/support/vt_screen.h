#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tolvane::testing {

/// A small ECMA-48 terminal for tests: it follows what the program sends (cursor position,
/// clear, colours, cursor shown or hidden, UTF-8 text, CR, LF, BEL) and counts every byte a
/// terminal would take raw otherwise.
class VtScreen {
 public:
  /// A blank terminal of rows x columns.
  VtScreen(int rows, int columns);
  /// Takes bytes as the program sent them; a sequence may be split across calls.
  void feed(std::string_view bytes);
  /// Row r (from 1) as UTF-8, trailing blanks removed.
  std::string row(int r) const;
  /// The rows a line feed on the last row pushed off the top, oldest first, as row() gives them.
  const std::vector<std::string>& scrollback() const { return scrollback_; }
  /// The scrollback and then every row of the terminal: the whole text a user can read back.
  std::vector<std::string> readBack() const;
  /// The SGR foreground code of the cell at row r, column c (0 before any colour).
  int foreground(int r, int c) const { return at(r, c).foreground; }
  /// True when the cell at row r, column c blinks.
  bool blinks(int r, int c) const { return at(r, c).blink; }
  /// The cursor's row, from 1.
  int cursorRow() const { return row_; }
  /// The cursor's column, from 1.
  int cursorColumn() const { return column_; }
  /// True while the cursor is shown.
  bool cursorShown() const { return cursorShown_; }
  /// The cursor shape last asked for (CSI n SP q): 0 the terminal's own, 1 a block, 3 an
  /// underline; -1 before any.
  int cursorShape() const { return cursorShape_; }
  /// BEL bytes received.
  int bells() const { return bells_; }
  /// Control bytes, escapes other than CSI, and bytes that are no UTF-8, received.
  int strays() const { return strays_; }

 private:
  struct Cell {
    std::string glyph = " ";
    int foreground = 0;
    bool blink = false;
  };
  const Cell& at(int r, int c) const {
    return cells_[static_cast<size_t>((r - 1) * columns_ + c - 1)];
  }
  Cell& at(int r, int c) { return cells_[static_cast<size_t>((r - 1) * columns_ + c - 1)]; }
  void lineFeed();
  void put(const std::string& glyph);
  void control(const std::string& parameters, char final);

  int rows_, columns_;
  std::vector<Cell> cells_;
  std::vector<std::string> scrollback_;
  int row_ = 1, column_ = 1;
  bool wrapPending_ = false;
  int foreground_ = 0;
  bool blink_ = false;
  bool cursorShown_ = true;
  int cursorShape_ = -1;
  int bells_ = 0;
  int strays_ = 0;
  std::string pending_;
};

}  // namespace tolvane::testing
