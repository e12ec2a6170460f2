/*
 * Interprets a byte stream as a terminal would and keeps the resulting grid of cells for tests to
 * inspect. feed() cuts the stream into control bytes, CSI sequences and UTF-8 glyphs; lineFeed(),
 * control() and put() apply them to a shared cursor, colour state and pending wrap. Rows and
 * columns count from 1, while the cells lie row by row in one vector.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <sstream>

namespace tolvane::testing {

VtScreen::VtScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)) {}

std::string VtScreen::row(int r) const {
  std::string s;
  for (int c = 1; c <= columns_; ++c) s += at(r, c).glyph;
  // In an all-blank row nothing is found, and npos + 1 wraps to 0, so the whole row is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::vector<std::string> VtScreen::readBack() const {
  std::vector<std::string> rows = scrollback_;
  for (int r = 1; r <= rows_; ++r) rows.push_back(row(r));
  return rows;
}

void VtScreen::lineFeed() {
  wrapPending_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // The top row must be saved before the move below overwrites it.
  scrollback_.push_back(row(1));
  std::move(cells_.begin() + columns_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - columns_, cells_.end(), Cell{});
}

void VtScreen::put(const std::string& glyph) {
  // A glyph in the last column only notes the wrap, and the next glyph carries it out. On 80
  // columns, 80 glyphs followed by CR LF thus advance one row, not two.
  if (wrapPending_) {
    column_ = 1;
    lineFeed();
  }
  at(row_, column_) = Cell{glyph, foreground_, blink_};
  if (column_ < columns_)
    ++column_;
  else
    wrapPending_ = true;
}

void VtScreen::control(const std::string& parameters, char final) {
  bool isPrivate = !parameters.empty() && parameters[0] == '?';
  std::vector<int> numbers;
  std::stringstream in(isPrivate ? parameters.substr(1) : parameters);
  for (std::string item; std::getline(in, item, ';');)
    numbers.push_back(item.empty() ? 0 : std::stoi(item));
  // A missing or zero parameter takes the default: ";5" with final H means row 1, column 5.
  auto number = [&](size_t i, int otherwise) {
    return i < numbers.size() && numbers[i] > 0 ? numbers[i] : otherwise;
  };
  wrapPending_ = false;
  switch (final) {
    case 'H':
      row_ = std::clamp(number(0, 1), 1, rows_);
      column_ = std::clamp(number(1, 1), 1, columns_);
      break;
    case 'J':
      if (number(0, 0) == 2)
        std::fill(cells_.begin(), cells_.end(), Cell{});
      else
        ++strays_;
      break;
    case 'K': {  // erases the row to its end (0) or whole (2), as no row goes into the scrollback
      int mode = number(0, 0);
      if (mode != 0 && mode != 2) {
        ++strays_;
        break;
      }
      for (int c = mode == 2 ? 1 : column_; c <= columns_; ++c) at(row_, c) = Cell{};
      break;
    }
    case 'm':
      if (numbers.empty()) numbers.push_back(0);
      for (int n : numbers) {
        if (n == 0) {
          foreground_ = 0;
          blink_ = false;
        } else if (n == 5) {
          blink_ = true;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
          foreground_ = n;
        } else {
          ++strays_;
        }
      }
      break;
    case 'h':
    case 'l':
      if (isPrivate && number(0, 0) == 25)
        cursorShown_ = final == 'h';
      else
        ++strays_;
      break;
    case 'q':  // the cursor's shape, CSI n SP q
      // The blank before q arrives as the end of parameters; stoi stops at it, so "3 " gives shape
      // 3.
      if (!isPrivate && !parameters.empty() && parameters.back() == ' ')
        cursorShape_ = numbers.empty() ? 0 : numbers[0];
      else
        ++strays_;
      break;
    default:
      ++strays_;
  }
}

void VtScreen::feed(std::string_view bytes) {
  pending_.append(bytes);
  size_t i = 0;
  while (i < pending_.size()) {
    unsigned char b = static_cast<unsigned char>(pending_[i]);
    if (b == 0x1b) {
      if (i + 1 >= pending_.size()) break;
      if (pending_[i + 1] != '[') {
        ++strays_;
        ++i;
        continue;
      }
      size_t end = i + 2;
      // Bytes 0x20 to 0x3f belong to the parameters and the first one outside ends the sequence:
      // ESC [ 2 ; 5 H gives "2;5" and H.
      while (end < pending_.size() && static_cast<unsigned char>(pending_[end]) >= 0x20 &&
             static_cast<unsigned char>(pending_[end]) <= 0x3f)
        ++end;
      if (end >= pending_.size()) break;
      control(pending_.substr(i + 2, end - i - 2), pending_[end]);
      i = end + 1;
    } else if (b == '\a') {
      ++bells_;
      ++i;
    } else if (b == '\r') {
      column_ = 1;
      wrapPending_ = false;
      ++i;
    } else if (b == '\n') {
      lineFeed();
      ++i;
    } else if (b < 0x20 || b == 0x7f) {
      ++strays_;
      ++i;
    } else {
      // The lead byte tells the length; 0 marks a continuation byte without a lead, or 0xC0 and
      // 0xC1, which UTF-8 never uses.
      size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
      if (length == 0) {
        ++strays_;
        ++i;
        continue;
      }
      if (i + length > pending_.size()) break;
      bool valid = true;
      for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(pending_[i + k]) & 0xC0) != 0x80) valid = false;
      if (!valid) {
        ++strays_;
        // Only the lead byte is dropped, so the bytes behind it are read afresh.
        ++i;
        continue;
      }
      put(pending_.substr(i, length));
      i += length;
    }
  }
  // A sequence or glyph cut off by the end of the input stays here for the next call to complete.
  pending_.erase(0, i);
}

}  // namespace tolvane::testing
