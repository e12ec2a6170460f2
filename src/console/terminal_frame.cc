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

std::string TerminalFrame::attributeSequence(int colour) const {
  if (colours_) return colourSequence(colour);
  return colour >= 16 ? "\x1b[0;5m" : "\x1b[0m";
}

void TerminalFrame::resize(int rows, int columns) {
  terminalRows_ = rows;
  terminalColumns_ = columns;
  full_ = true;
}

void TerminalFrame::rowScrolledOff(const Cell* cells) {
  scrolled_.insert(scrolled_.end(), cells, cells + kScreenColumns);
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

void TerminalFrame::drawCell(std::string& out, int terminalRow, int column, const Cell& cell,
                             bool endsTerminalRow) {
  if (!hidden_) out += "\x1b[?25l";  // no cursor flickering over the cells being drawn
  hidden_ = true;
  if (atRow_ != terminalRow || atColumn_ != column) out += moveTo(terminalRow, column);
  if (int a = attribute(cell.colour); a != sentAttribute_) {
    out += attributeSequence(a);
    sentAttribute_ = a;
  }
  out += glyphUtf8(cell.glyph);
  atRow_ = terminalRow;
  // Behind the terminal's last column its cursor waits for a wrap: place it anew.
  atColumn_ = endsTerminalRow ? 0 : column + 1;
}

// Where the screen stands on a terminal whose content is not known (the first frame, a resize,
// a continue): the first frame clears the terminal; a view of the whole screen is then drawn
// again row by row where it stood, as clearing the terminal would put its rows into the
// scrollback once more; a part view is drawn anew.
void TerminalFrame::place(const Screen& screen, bool whole, int limit) {
  int rows = screen.rows();
  if (!started_ || !whole) {
    origin_ = 1;
    started_ = true;
    return;
  }
  // A screen whose last row stood on the terminal's last one stays there, as a terminal keeps
  // its bottom rows when it changes size.
  bool anchored = origin_ + shownRows_ - 1 >= lastLimit_;
  origin_ = anchored ? limit - rows + 1 : std::clamp(origin_, 1, limit - rows + 1);
}

std::string TerminalFrame::scrollTerminal(const Screen& screen, int viewColumns, int limit) {
  std::string out;
  int rows = screen.rows();
  for (size_t at = 0; at < scrolled_.size(); at += kScreenColumns) {
    // The row shows on the screen's top row before it goes: on the terminal it moves up, above
    // the screen or into the scrollback.
    for (int c = 0; c < viewColumns; ++c) {
      const Cell& cell = scrolled_[at + static_cast<size_t>(left_ - 1 + c)];
      Cell& was = shown_[static_cast<size_t>(left_ - 1 + c)];
      if (looksAlike(cell, was)) continue;
      drawCell(out, origin_, c + 1, cell, terminalColumns_ != 0 && c + 1 >= terminalColumns_);
      was = cell;
    }
    if (origin_ + rows - 1 < limit) {
      ++origin_;
    } else {
      if (atRow_ != limit || atColumn_ == 0) out += moveTo(limit, 1);
      out += '\n';
      atRow_ = limit;
      atColumn_ = 0;
    }
    std::move(shown_.begin() + kScreenColumns, shown_.end(), shown_.begin());
    std::fill(shown_.end() - kScreenColumns, shown_.end(), Cell{});
    cursorRow_ = 0;
  }
  scrolled_.clear();
  return out;
}

std::string TerminalFrame::render(const Screen& screen) {
  int rows = screen.rows();
  int limit = terminalRowsOr(rows);
  int viewRows = std::min(limit, rows);
  int viewColumns =
      terminalColumns_ > 0 ? std::min(terminalColumns_, kScreenColumns) : kScreenColumns;
  bool whole = viewRows == rows;
  int oldTop = top_, oldLeft = left_;
  follow(screen, viewRows, viewColumns);
  if (top_ != oldTop || left_ != oldLeft || shownRows_ != rows) full_ = true;

  std::string out;
  atRow_ = atColumn_ = 0;
  sentAttribute_ = -1;
  hidden_ = false;
  if (full_) {
    bool cleared = !started_ || !whole;
    place(screen, whole, limit);
    if (cleared) {
      out += "\x1b[0m\x1b[H\x1b[2J";
    } else {
      out += "\x1b[0m";
      for (int r = origin_; r <= limit; ++r) out += moveTo(r, 1) + "\x1b[2K";
    }
    shown_.assign(static_cast<size_t>(rows * kScreenColumns), Cell{});
    shownRows_ = rows;
    cursorRow_ = cursorColumn_ = 0;
    full_ = false;
  }
  if (whole)
    out += scrollTerminal(screen, viewColumns, limit);
  else
    scrolled_.clear();  // a part view follows the cursor and keeps no scrollback
  int first = whole ? origin_ : 1;
  for (int r = 0; r < viewRows; ++r) {
    for (int c = 0; c < viewColumns; ++c) {
      const Cell& cell = screen.cell(top_ + r, left_ + c);
      Cell& was = shown_[static_cast<size_t>((top_ + r - 1) * kScreenColumns + left_ + c - 1)];
      if (looksAlike(cell, was)) continue;
      drawCell(out, first + r, c + 1, cell, terminalColumns_ != 0 && c + 1 >= terminalColumns_);
      was = cell;
    }
  }
  int row = first + screen.cursorRow() - top_;
  int column = std::min(screen.cursorColumn(), kScreenColumns) - left_ + 1;
  if (!out.empty() || row != cursorRow_ || column != cursorColumn_) {
    out += moveTo(row, column);
    out += "\x1b[?25h";
    cursorRow_ = row;
    cursorColumn_ = column;
  }
  lastLimit_ = whole ? limit : 0;
  return out;
}

std::string TerminalFrame::leavingSequence(const Screen& screen) const {
  int lastUsed = screen.cursorColumn() > 1 ? screen.cursorRow() : screen.cursorRow() - 1;
  for (int r = screen.windowRows(); r > lastUsed; --r)
    if (!screen.rowText(r).empty()) lastUsed = r;
  int limit = terminalRowsOr(screen.rows());
  bool whole = limit >= screen.rows();
  int row = whole ? origin_ + lastUsed : lastUsed + 1 - top_ + 1;
  std::string out = "\x1b[0m\x1b[?25h\x1b[0 q";
  if (row <= limit) return out + moveTo(std::max(row, 1), 1);
  // Below the terminal's last row: scroll it up by one to make room.
  return out + moveTo(limit, 1) + "\r\n";
}

}  // namespace tolvane
