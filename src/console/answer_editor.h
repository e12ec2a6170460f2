#pragma once

#include <cstddef>

#include "console/screen.h"
#include "text/text.h"

namespace tolvane {

/// What a key did to the answer being typed.
enum class EditOutcome {
  kTyping,
  /// Enter ended it; the cursor went to column 1 of the next row.
  kEntered,
  /// Ctrl+C: the run is to break off.
  kBreak,
  /// Ctrl+Z: the program is to be stopped, the answer kept as it is.
  kSuspend,
};

/// The line editor behind a prompt: the answer is shown on the screen from where the cursor
/// stood when typing began, wrapping and scrolling like any text.
class AnswerEditor {
 public:
  /// An empty answer that starts at the screen's cursor, in overwrite mode.
  explicit AnswerEditor(Screen& screen);
  /// Applies one key (one byte, or byte 0 and a scan code); a key with no use here beeps.
  EditOutcome apply(const Text& key);
  const Text& answer() const { return answer_; }
  /// True while typed bytes are inserted rather than written over the answer.
  bool inserting() const { return inserting_; }
  /// Puts the screen cursor behind the answer, as when typing ends.
  void placeAtEnd();

 private:
  bool put(const Text& bytes);
  void moveWord(bool forward);
  void show();
  void placeCursorAt(size_t index);

  Screen& screen_;
  int startRow_;
  int startColumn_;
  Text answer_;
  size_t cursor_ = 0;
  size_t shown_ = 0;
  bool inserting_ = false;
};

}  // namespace tolvane
