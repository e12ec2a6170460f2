#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace tolvane {

/// The ECMA-48 colour code (SGR) for PC colour 0 to 31: 16 foreground colours, blinking from 16.
std::string colourSequence(int colour);

/// What the terminal shows of the screen, so that each frame sends only the cells that changed.
/// A terminal with room for every row of the screen shows it from its top-left corner first;
/// each scroll of the screen's window then moves the screen down the terminal until its last
/// row stands on the terminal's last row, and from there on scrolls the terminal with a line
/// feed, so that every row scrolled off stays in the terminal's scrollback. A terminal with
/// fewer rows than the screen shows the part around the cursor and follows it.
class TerminalFrame {
 public:
  /// Sets the terminal's size (0 where unknown: as big as the screen); the next frame redraws.
  void resize(int rows, int columns);
  /// Without colours every cell is drawn in the terminal's own; blinking stays.
  void useColours(bool colours) { colours_ = colours; }
  /// A row of the screen (80 cells) has scrolled off the top of its window: the next frame
  /// shows it before it scrolls the terminal.
  void rowScrolledOff(const Cell* cells);
  /// The rows scrolled off since the last frame.
  size_t rowsScrolledOff() const { return scrolled_.size() / kScreenColumns; }
  /// The bytes that bring the terminal from what it shows to what screen holds.
  std::string render(const Screen& screen);
  /// The bytes that leave the terminal at the end: attributes reset, the cursor shown in the
  /// terminal's own shape and put on the row below the last one used.
  std::string leavingSequence(const Screen& screen) const;

 private:
  int terminalRowsOr(int screenRows) const {
    return terminalRows_ > 0 ? terminalRows_ : screenRows;
  }
  void follow(const Screen& screen, int viewRows, int viewColumns);
  void place(const Screen& screen, bool whole, int limit);
  std::string scrollTerminal(const Screen& screen, int viewColumns, int limit);
  int attribute(int colour) const { return colours_ ? colour : colour & 16; }
  std::string attributeSequence(int colour) const;
  void drawCell(std::string& out, int terminalRow, int column, const Cell& cell,
                bool endsTerminalRow);

  std::vector<Cell> shown_;
  std::vector<Cell> scrolled_;
  int shownRows_ = 0;
  int terminalRows_ = 0;
  int terminalColumns_ = 0;
  // The screen's row and column shown in the view's top-left corner, and the terminal's row
  // that shows the view's top row.
  int top_ = 1;
  int left_ = 1;
  int origin_ = 1;
  // The terminal's rows when the last frame showed the whole screen, else 0.
  int lastLimit_ = 0;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  // Where this frame leaves the terminal's cursor (0: not known) and the attribute it sent last
  // (-1: none yet).
  int atRow_ = 0;
  int atColumn_ = 0;
  int sentAttribute_ = -1;
  bool hidden_ = false;
  bool started_ = false;
  bool full_ = true;
  bool colours_ = true;
};

/// Hands the rows that scroll off a screen to a frame, as the screen's observer.
class ScrolledRowsToFrame : public ScreenObserver {
 public:
  explicit ScrolledRowsToFrame(TerminalFrame& frame) : frame_(frame) {}
  void glyphWritten(int, Cell) override {}
  void glyphsWritten(int, const unsigned char*, size_t, unsigned char) override {}
  void rowEnded() override {}
  void rowLeft() override {}
  void beep() override {}
  void rowScrolledOff(const Cell* cells) override { frame_.rowScrolledOff(cells); }

 private:
  TerminalFrame& frame_;
};

}  // namespace tolvane
