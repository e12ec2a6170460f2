/*
 * Keeps the answer as bytes with a cursor index and draws it anew after each key that does not end
 * or interrupt the typing. apply() changes the bytes or the index, show() writes the answer from
 * its start position, and placeCursorAt() turns an index into a row and column. cursor_ never
 * passes the answer's length, which the string calls rely on.
 */
#include "console/answer_editor.h"

#include <algorithm>

#include "console/answer.h"
#include "console/key_decoder.h"
#include "text/text.h"

namespace tolvane {

namespace {

constexpr size_t kLimit = static_cast<size_t>(kMaxAnswerLength);

// Ctrl+Left and Ctrl+Right stop at letters, digits and the bytes above 127.
bool inWord(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return isDigit(c) || isLetter(c) || b >= 128;
}

}  // namespace

AnswerEditor::AnswerEditor(Screen& screen)
    : screen_(screen), startRow_(screen.cursorRow()), startColumn_(screen.cursorColumn()) {}

bool AnswerEditor::put(const Text& bytes) {
  // The new length is worked out first, so that bytes that do not all fit change nothing.
  // Overwriting 4 bytes at cursor 8 of a 10-byte answer gives 12: two are replaced, two added.
  size_t grown =
      inserting_ ? answer_.size() + bytes.size() : std::max(answer_.size(), cursor_ + bytes.size());
  if (grown > kLimit) return false;
  if (inserting_)
    answer_.insert(cursor_, bytes);
  else
    answer_.replace(cursor_, std::min(bytes.size(), answer_.size() - cursor_), bytes);
  cursor_ += bytes.size();
  return true;
}

// Both ways end at the start of a word or an end of the answer: in "ab cd", forward from 0 and
// back from 5 both reach 3.
void AnswerEditor::moveWord(bool forward) {
  if (forward) {
    while (cursor_ < answer_.size() && inWord(answer_[cursor_])) ++cursor_;
    while (cursor_ < answer_.size() && !inWord(answer_[cursor_])) ++cursor_;
  } else {
    while (cursor_ > 0 && !inWord(answer_[cursor_ - 1])) --cursor_;
    while (cursor_ > 0 && inWord(answer_[cursor_ - 1])) --cursor_;
  }
}

EditOutcome AnswerEditor::apply(const Text& key) {
  bool useful = true;
  if (key.size() == 1) {
    unsigned char b = static_cast<unsigned char>(key[0]);
    switch (b) {
      case '\r':
      case '\n':
        // The cursor may stand inside a wrapped answer; the row to end is the one its last byte is
        // on.
        placeAtEnd();
        screen_.endRow();
        return EditOutcome::kEntered;
      case 3:
        return EditOutcome::kBreak;
      case 26:
        return EditOutcome::kSuspend;
      case '\b':
        useful = cursor_ > 0;
        if (useful) answer_.erase(--cursor_, 1);
        break;
      case '\t':
        // Tab stops count from the answer's start, not the screen's column: at cursor 3 it puts 5
        // blanks.
        useful = put(Text(8 - cursor_ % 8, ' '));
        break;
      case 27:
        answer_.clear();
        cursor_ = 0;
        break;
      default:
        useful = b >= 32 && put(key);
        break;
    }
  } else if (key.size() == 2 && key[0] == '\0') {
    switch (static_cast<unsigned char>(key[1])) {
      case kScanLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case kScanRight:
        if (cursor_ < answer_.size()) ++cursor_;
        break;
      case kScanCtrlLeft:
        moveWord(false);
        break;
      case kScanCtrlRight:
        moveWord(true);
        break;
      case kScanHome:
        cursor_ = 0;
        break;
      case kScanEnd:
        cursor_ = answer_.size();
        break;
      case kScanInsert:
        inserting_ = !inserting_;
        break;
      case kScanDelete:
        if (cursor_ < answer_.size()) answer_.erase(cursor_, 1);
        break;
      case kScanCtrlEnd:
        answer_.erase(cursor_);
        break;
      default:
        useful = false;
        break;
    }
  } else {
    useful = false;
  }
  if (!useful) screen_.writeByte(7);
  show();
  return EditOutcome::kTyping;
}

void AnswerEditor::show() {
  screen_.placeCursor(startRow_, startColumn_);
  uint64_t scrolled = screen_.scrolls();
  for (char c : answer_) screen_.writeGlyph(static_cast<unsigned char>(c));
  // Blanks cover what a longer answer left behind: after 5 bytes shrink to 3, two are written.
  for (size_t i = answer_.size(); i < shown_; ++i) screen_.writeGlyph(' ');
  // Text that reached past the bottom of the window has moved the answer up.
  startRow_ -= static_cast<int>(screen_.scrolls() - scrolled);
  shown_ = answer_.size();
  placeCursorAt(cursor_);
}

void AnswerEditor::placeCursorAt(size_t index) {
  // Counted from column 1 of the start row: from column 71, index 10 gives offset 80, so column 1
  // of the next row, or column 81 of this one when the answer ends there.
  size_t offset = static_cast<size_t>(startColumn_ - 1) + index;
  int row = startRow_ + static_cast<int>(offset / kScreenColumns);
  int column = static_cast<int>(offset % kScreenColumns) + 1;
  // Behind a byte in column 80 the cursor waits in column 81 of that row.
  if (column == 1 && offset > 0 && index == answer_.size()) {
    --row;
    column = kScreenColumns + 1;
  }
  screen_.placeCursor(row, column);
}

void AnswerEditor::placeAtEnd() { placeCursorAt(answer_.size()); }

}  // namespace tolvane
