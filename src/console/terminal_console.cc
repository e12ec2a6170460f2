#include "console/terminal_console.h"

#include <unistd.h>

#include <string>

#include "console/answer_editor.h"
#include "console/terminal_modes.h"
#include "console/typed_line.h"
#include "process/standard_streams.h"
#include "text/cp437.h"

namespace tolvane {

namespace {

using Clock = std::chrono::steady_clock;

// While busy, the terminal gets at most one frame in this time.
constexpr auto kFrameTime = std::chrono::milliseconds(33);
// How long a wait for a key sleeps before it looks at a redraw request.
constexpr int kWaitMs = 100;
// The rows scrolled off the screen that wait for the next frame at most: each is drawn before
// it scrolls, so that the terminal keeps it.
constexpr size_t kScrolledRowsHeld = 256;

// Cursor shapes as the old screen showed the editor's mode.
constexpr int kTerminalsOwnCursor = 0;
constexpr int kInsertCursor = 1;     // a block
constexpr int kOverwriteCursor = 3;  // an underline

// The key modes a prompt wants while it lives, whatever way it ends.
class PromptModes {
 public:
  explicit PromptModes(int& cursorShape) : cursorShape_(cursorShape) { setKeyModes(false); }
  ~PromptModes() {
    setKeyModes(true);
    cursorShape_ = kTerminalsOwnCursor;
  }
  PromptModes(const PromptModes&) = delete;
  PromptModes& operator=(const PromptModes&) = delete;

 private:
  int& cursorShape_;
};

}  // namespace

TerminalConsole::TerminalConsole(bool colours) : reader_(keys_, isatty(0)) {
  frame_.useColours(colours);
  screen_.setObserver(&scrolledRows_);
  takeTerminal();
  setKeyModes(true);
  TerminalSize size = terminalSize();
  frame_.resize(size.rows, size.columns);
}

TerminalConsole::~TerminalConsole() { finish(); }

void TerminalConsole::drawFrame() {
  if (takeRedrawRequest()) {
    TerminalSize size = terminalSize();
    frame_.resize(size.rows, size.columns);
    shownCursorShape_ = -1;  // a stop in between gave the terminal its own
  }
  std::string out = frame_.render(screen_);
  if (cursorShape_ != shownCursorShape_) {
    out += "\x1b[" + std::to_string(cursorShape_) + " q";
    shownCursorShape_ = cursorShape_;
  }
  if (screen_.beeps() != soundedBeeps_) {
    out += '\a';
    soundedBeeps_ = screen_.beeps();
  }
  if (!out.empty()) {
    writeToTerminal(out);
    setLeavingBytes(frame_.leavingSequence(screen_));
  }
  drawnChanges_ = screen_.changes();
  lastFrame_ = Clock::now();
}

void TerminalConsole::changed() {
  if (screen_.changes() == drawnChanges_) return;
  // A beep is heard at once; anything else waits for the next frame. The clock is read only
  // every few changes: the counters change the screen after every line.
  if (screen_.beeps() == soundedBeeps_ && frame_.rowsScrolledOff() < kScrolledRowsHeld) {
    if (++changesSinceClock_ < kChangesPerClockRead) return;
    changesSinceClock_ = 0;
    if (Clock::now() - lastFrame_ < kFrameTime) return;
  }
  drawFrame();
}

void TerminalConsole::setScreenRows(int rows) {
  if (rows == 43) {
    TerminalSize size = terminalSize();
    if (size.rows < 43 || size.columns < kScreenColumns) throw Failure(kIllegalFunctionCall);
  }
  screen_.setRows(rows);
  changed();
}

Text TerminalConsole::takeKey() { return reader_.poll(); }

bool TerminalConsole::awaitKey() {
  drawFrame();
  return reader_.wait(kWaitMs);
}

Text TerminalConsole::editAnswer() {
  PromptModes modes(cursorShape_);
  AnswerEditor editor(screen_);
  for (;;) {
    cursorShape_ = editor.inserting() ? kInsertCursor : kOverwriteCursor;
    drawFrame();
    // A continue or a resize may want the screen drawn again while no key comes.
    auto key = reader_.next([this] { drawFrame(); });
    if (!key && editor.answer().empty()) {
      editor.placeAtEnd();
      screen_.endRow();
      throw missingAnswer(keys_);
    }
    // At the end of the input the answer is what has been typed.
    EditOutcome outcome = editor.apply(key ? *key : Text("\r"));
    if (outcome == EditOutcome::kEntered) return editor.answer();
    if (outcome == EditOutcome::kSuspend) stopAsIfCtrlZ();
    if (outcome == EditOutcome::kBreak) {
      editor.placeAtEnd();
      takeBreak();
    }
  }
}

Text TerminalConsole::typeAnswer() {
  if (reader_.decoding()) return editAnswer();
  drawFrame();
  return typeLine(keys_);
}

// The keys reach the answer as code page 437 bytes; the user typed their glyphs. A line of
// piped input is as typeLine took it.
Text TerminalConsole::answerAsTyped(const Text& answer) const {
  return reader_.decoding() ? glyphsUtf8(answer) : Console::answerAsTyped(answer);
}

void TerminalConsole::finish() noexcept {
  if (finished_) return;
  finished_ = true;
  try {
    drawFrame();
  } catch (...) {
    // Out of memory at the very end: the terminal is still given back.
  }
  giveTerminalBack();
  // On the row below the screen, which the terminal has back.
  if (!stopNote_.empty()) writeToStream(kStandardError, stopNote_);
}

void TerminalConsole::noteStop(std::string_view words) {
  if (stopNote_.empty()) stopNote_ = stopLine(words);
}

}  // namespace tolvane
