#include <unistd.h>

#include "text/console/answer_editor.h"
#include "text/console/terminal_console.h"
#include "text/console/terminal_modes.h"
#include "text/console/typed_line.h"
#include "text/cp437.h"
#include "text/process/process.h"

namespace tolvane {

namespace {

using Clock = std::chrono::steady_clock;

// While busy, the terminal gets at most one frame in this time.
constexpr auto kFrameTime = std::chrono::milliseconds(33);
// An ESC with nothing behind it for this long is the Esc key, not the start of a sequence.
constexpr auto kEscTime = std::chrono::milliseconds(50);
// How long a wait for a key sleeps before it looks at a redraw request.
constexpr int kWaitMs = 100;

// The key modes a prompt wants while it lives, whatever way it ends.
class PromptModes {
 public:
  explicit PromptModes(bool active) : active_(active) {
    if (active_) setKeyModes(false);
  }
  ~PromptModes() {
    if (active_) setKeyModes(true);
  }
  PromptModes(const PromptModes&) = delete;
  PromptModes& operator=(const PromptModes&) = delete;

 private:
  bool active_;
};

}  // namespace

TerminalConsole::TerminalConsole() : keysFromTerminal_(isatty(0)) {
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
  }
  std::string out = frame_.render(screen_);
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
  // A beep is heard at once; anything else waits for the next frame.
  if (screen_.beeps() == soundedBeeps_ && Clock::now() - lastFrame_ < kFrameTime) return;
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

void TerminalConsole::takeWaitingBytes() {
  while (auto b = keys_.next(0)) {
    decoder_.feed(*b);
    lastByte_ = Clock::now();
  }
}

Text TerminalConsole::pollKey() {
  if (!keysFromTerminal_) {
    auto b = pendingByte_ ? pendingByte_ : keys_.next(0);
    pendingByte_.reset();
    return b ? Text(1, static_cast<char>(*b)) : Text();
  }
  takeWaitingBytes();
  auto key = decoder_.take(Clock::now() - lastByte_ >= kEscTime);
  return key ? *key : Text();
}

bool TerminalConsole::waitForKey() {
  drawFrame();
  if (!keysFromTerminal_) {
    if (pendingByte_) return true;
    pendingByte_ = keys_.next(kWaitMs);
    return pendingByte_.has_value() || !keys_.ended();
  }
  if (decoder_.pending()) return true;
  if (auto b = keys_.next(kWaitMs)) {
    decoder_.feed(*b);
    lastByte_ = Clock::now();
    return true;
  }
  return !keys_.ended();
}

std::optional<Text> TerminalConsole::nextKey() {
  for (;;) {
    takeWaitingBytes();
    if (auto key = decoder_.take(false)) return key;
    if (decoder_.pending() && Clock::now() - lastByte_ >= kEscTime) {
      if (auto key = decoder_.take(true)) return key;
      continue;
    }
    if (keys_.ended()) return std::nullopt;
    int waitMs = decoder_.pending() ? static_cast<int>(kEscTime.count()) : kWaitMs;
    if (auto b = keys_.next(waitMs)) {
      decoder_.feed(*b);
      lastByte_ = Clock::now();
    }
    drawFrame();  // a continue or a resize may want the screen drawn again
  }
}

Text TerminalConsole::editAnswer() {
  PromptModes modes(true);
  AnswerEditor editor(screen_);
  for (;;) {
    drawFrame();
    auto key = nextKey();
    if (!key && editor.answer().empty()) {
      editor.placeAtEnd();
      screen_.endRow();
      throw Failure(kInputPastEndOfFile);
    }
    // At the end of the input the answer is what has been typed.
    EditOutcome outcome = editor.apply(key ? *key : Text("\r"));
    if (outcome == EditOutcome::kEntered) return editor.answer();
    if (outcome == EditOutcome::kBreak) {
      editor.placeAtEnd();
      screen_.endRow();
      screen_.printLine("*Break*");
      drawFrame();
      throw ProgramEnd{kExitBreak};
    }
  }
}

Text TerminalConsole::typeAnswer() {
  if (keysFromTerminal_) return editAnswer();
  drawFrame();
  return typeLineOfInput(keys_, screen_);
}

// The keys reach the answer as code page 437 bytes; the user typed their glyphs.
Text TerminalConsole::answerAsTyped(const Text& answer) const { return glyphsUtf8(answer); }

void TerminalConsole::finish() noexcept {
  if (finished_) return;
  finished_ = true;
  try {
    drawFrame();
  } catch (...) {
    // Out of memory at the very end: the terminal is still given back.
  }
  giveTerminalBack();
}

}  // namespace tolvane
