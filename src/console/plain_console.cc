#include "console/plain_console.h"

#include "console/terminal_modes.h"

namespace tolvane {

PlainConsole::PlainConsole(KeyInput& keys, std::function<void(std::string_view)> sink,
                           std::function<void(std::string_view)> stopSink, PolledKeys polledKeys)
    : keys_(keys),
      reader_(keys, false),
      transcript_(std::move(sink)),
      stopSink_(std::move(stopSink)),
      polledKeys_(polledKeys) {
  screen_.setObserver(&transcript_);
}

void PlainConsole::setScreenRows(int rows) { screen_.setRows(rows); }

bool PlainConsole::keysCanCome() {
  if (polledKeys_ == PolledKeys::kNone) return false;
  if (polledKeys_ == PolledKeys::kKeyboard && !keyboardTaken_) {
    takeKeyboard();
    setKeyModes(true);
    keyboardTaken_ = true;
    reader_.startDecoding();
  }
  return true;
}

Text PlainConsole::takeKey() { return keysCanCome() ? reader_.poll() : Text(); }

bool PlainConsole::awaitKey() {
  flushBlocks();  // the display-mode pause: a reader sees where the run stands
  return keysCanCome() && reader_.wait(100);
}

namespace {

// While the terminal echoes the answer: a stop at the prompt (a read from the background, or
// Ctrl+Z) leaves the shell's lines behind it, so fg shows the prompt's row again.
class PromptShownAgain {
 public:
  explicit PromptShownAgain(std::string_view row) { showAgainOnContinue(row); }
  ~PromptShownAgain() { showAgainOnContinue({}); }
  PromptShownAgain(const PromptShownAgain&) = delete;
  PromptShownAgain& operator=(const PromptShownAgain&) = delete;
};

}  // namespace

Text PlainConsole::typeAnswer() {
  // A reader of the transcript sees the question before the program waits for its answer.
  if (!answersEchoed_) {
    transcript_.showRowSoFar();
    flushBlocks();
    return typeLine(keys_);
  }
  transcript_.showRowForEcho(screen_.cursorColumn());
  flushBlocks();
  PromptShownAgain again(transcript_.rowUpTo(screen_.cursorColumn()));
  return typeLine(keys_);
}

void PlainConsole::noteStop(std::string_view words) {
  flushBlocks();  // the transcript before the reason, where both reach one terminal
  if (stopSink_) stopSink_(words);
}

void PlainConsole::finish() noexcept {
  screen_.drawCounter();
  transcript_.finish();
  flushBlocks();
  if (keyboardTaken_) giveTerminalBack();
  keyboardTaken_ = false;
}

}  // namespace tolvane
