#include "console/terminal_frame.h"

#include <algorithm>

#include "text/cp437.h"

namespace tolvane {

namespace {

// SGR foreground codes of the PC colours 0 to 15.
constexpr int kForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

// Blanks look alike in every colour: the background is always the terminal's own.
bool looksAlike(const Cell& a, const Cell& b) {
  if (showsBlank(a.glyph) && showsBlank(b.glyph)) return true;
  return a == b;
}

std::string moveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

std::string colourSequence(int colour) {
  std::string s = "\x1b[0;" + std::to_string(kForeground[colour & 15]);
  if (colour >= 16) s += ";5";
  return s + "m";
}

void TerminalFrame::resize(int rows, int columns) {
  terminalRows_ = rows;
  terminalColumns_ = columns;
  full_ = true;
}

void TerminalFrame::follow(const Screen& screen, int viewRows, int viewColumns) {
  int row = screen.cursorRow();
  int column = std::min(screen.cursorColumn(), kScreenColumns);
  if (row < top_) top_ = row;
  if (row > top_ + viewRows - 1) top_ = row - viewRows + 1;
  top_ = std::clamp(top_, 1, screen.rows() - viewRows + 1);
  // The columns up to the cursor's, both ways: going left shows the start of the row again.
  left_ = std::clamp(column - viewColumns + 1, 1, kScreenColumns - viewColumns + 1);
}

std::string TerminalFrame::render(const Screen& screen) {
  int viewRows = terminalRows_ > 0 ? std::min(terminalRows_, screen.rows()) : screen.rows();
  int viewColumns =
      terminalColumns_ > 0 ? std::min(terminalColumns_, kScreenColumns) : kScreenColumns;
  int oldTop = top_, oldLeft = left_;
  follow(screen, viewRows, viewColumns);
  if (top_ != oldTop || left_ != oldLeft || shownRows_ != screen.rows()) full_ = true;

  std::string out;
  if (full_) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    shown_.assign(static_cast<size_t>(screen.rows() * kScreenColumns), Cell{});
    shownRows_ = screen.rows();
    cursorRow_ = cursorColumn_ = 0;
    full_ = false;
  }
  int colour = -1;              // unknown until this frame sends one
  int atRow = 0, atColumn = 0;  // where the terminal's cursor stands, 0 when unknown
  bool hidden = false;
  for (int r = 0; r < viewRows; ++r) {
    for (int c = 0; c < viewColumns; ++c) {
      const Cell& cell = screen.cell(top_ + r, left_ + c);
      Cell& was = shown_[static_cast<size_t>((top_ + r - 1) * kScreenColumns + left_ + c - 1)];
      if (looksAlike(cell, was)) continue;
      if (!hidden) out += "\x1b[?25l";  // no cursor flickering over the cells being drawn
      hidden = true;
      if (atRow != r + 1 || atColumn != c + 1) out += moveTo(r + 1, c + 1);
      if (cell.colour != colour) {
        out += colourSequence(cell.colour);
        colour = cell.colour;
      }
      out += glyphUtf8(cell.glyph);
      was = cell;
      atRow = r + 1;
      // Behind the terminal's last column its cursor waits for a wrap: place it anew.
      atColumn = c + 1 < terminalColumns_ || terminalColumns_ == 0 ? c + 2 : 0;
    }
  }
  int row = screen.cursorRow() - top_ + 1;
  int column = std::min(screen.cursorColumn(), kScreenColumns) - left_ + 1;
  if (!out.empty() || row != cursorRow_ || column != cursorColumn_) {
    out += moveTo(row, column);
    out += "\x1b[?25h";
    cursorRow_ = row;
    cursorColumn_ = column;
  }
  return out;
}

std::string TerminalFrame::leavingSequence(const Screen& screen) const {
  int lastUsed = screen.cursorColumn() > 1 ? screen.cursorRow() : screen.cursorRow() - 1;
  for (int r = screen.windowRows(); r > lastUsed; --r)
    if (!screen.rowText(r).empty()) lastUsed = r;
  int row = lastUsed + 1 - top_ + 1;
  int limit = terminalRows_ > 0 ? terminalRows_ : screen.rows();
  std::string out = "\x1b[0m\x1b[?25h\x1b[0 q";
  if (row <= limit) return out + moveTo(std::max(row, 1), 1);
  // Below the terminal's last row: scroll it up by one to make room.
  return out + moveTo(limit, 1) + "\r\n";
}

}  // namespace tolvane
