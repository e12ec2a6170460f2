#pragma once

#include <string>
#include <string_view>

#include "console/key_input.h"
#include "console/screen.h"
#include "process/break_request.h"
#include "text/text.h"

namespace tolvane {

/// The screen and keyboard as the converter uses them; a terminal or a plain transcript.
class Console {
 public:
  virtual ~Console() = default;

  /// Shows t at the cursor under the fit rule.
  void printText(std::string_view t) {
    screen_.printText(t);
    afterChange();
  }
  /// Shows t, then ends the row.
  void printLine(std::string_view t) {
    screen_.printLine(t);
    afterChange();
  }
  /// Shows a number with its sign position and one blank behind.
  void printNumber(long long i) {
    screen_.printNumber(i);
    afterChange();
  }
  /// Moves to column c by writing blanks.
  void printTab(int c) {
    screen_.printTab(c);
    afterChange();
  }
  /// Sets the colour (0 to 31) of what is written later.
  void setColour(int f) { screen_.setColour(f); }
  /// Puts the cursor into column c (1 to 80) of its row.
  void moveToColumn(int c) {
    screen_.moveToColumn(c);
    afterChange();
  }
  /// Shows a counter at column c of the row: label and digits, as printText shows them. The
  /// display draws it when it next shows the screen, so a counter shown after every line costs
  /// little; the testing library draws it at once to compare.
  virtual void showCounter(int c, std::string_view label, std::string_view digits) {
    screen_.showCounter(c, label, digits);
    afterChange();
  }
  /// Shows a count at column c of the row, as moveToColumn and printNumber do, kept the same way.
  virtual void showCount(int c, long long value) {
    screen_.showCount(c, value);
    afterChange();
  }
  /// Blanks the screen; the cursor goes to row 1, column 1.
  void clearScreen() {
    screen_.clearScreen();
    afterChange();
  }

  /// Switches to 80 columns and rows rows (25 or 43); fails when the display cannot show them.
  virtual void setScreenRows(int rows) = 0;
  /// The oldest key waiting (one byte, or 0 and a scan code), or the empty text at once.
  Text pollKey() {
    takeAskedBreak();
    return takeKey();
  }
  /// Sleeps until a key may be waiting; false when no key can come any more.
  bool waitForKey() {
    takeAskedBreak();
    return awaitKey();
  }
  /// Shows prompt and returns the one item of the answer typed behind it; asks again while the
  /// answer holds more. Fails when the input ends before an answer.
  Text askText(const Text& prompt);
  /// Tells why the run ends unfinished to a user who does not see the screen (only a transcript
  /// does anything: one line on standard error).
  virtual void noteStop(std::string_view /*words*/) {}
  /// An answer of askText in the characters the user typed, as a name reaches the file system.
  virtual Text answerAsTyped(const Text& answer) const;
  /// Brings the display up to date and gives it back as the run ends.
  virtual void finish() noexcept = 0;

  const Screen& screen() const { return screen_; }

 protected:
  /// Called after every change of the screen.
  virtual void changed() {}
  /// changed(), then a break asked for by Ctrl+C is taken.
  void afterChange() {
    changed();
    takeAskedBreak();
  }
  /// Takes one answer typed behind the prompt the screen shows and ends its row.
  virtual Text typeAnswer() = 0;
  /// typeLineOfInput from keys; a Ctrl+C meanwhile breaks the run as during a pass.
  Text typeLine(KeyInput& keys);
  virtual Text takeKey() = 0;
  virtual bool awaitKey() = 0;
  /// Ends the run with "*Break*" on a row of its own, in the current colour.
  [[noreturn]] void takeBreak();

  Screen screen_;
  /// The last line typeLine took was UTF-8, taken as the bytes of its glyphs.
  bool lineInGlyphs_ = false;

 private:
  void takeAskedBreak() {
    if (breakAsked()) takeBreak();
  }
};

/// The line on standard error that tells why a run ends unfinished: "tolvane: ", words and a
/// line end.
std::string stopLine(std::string_view words);

}  // namespace tolvane
