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

bool PlainConsole::awaitKey() { return keysCanCome() && reader_.wait(100); }

Text PlainConsole::typeAnswer() {
  // A reader of the transcript sees the question before the program waits for its answer.
  if (answersEchoed_)
    transcript_.showRowForEcho(screen_.cursorColumn());
  else
    transcript_.showRowSoFar();
  return typeLine(keys_);
}

void PlainConsole::noteStop(std::string_view words) {
  if (stopSink_) stopSink_(words);
}

void PlainConsole::finish() noexcept {
  screen_.drawCounter();
  transcript_.finish();
  if (keyboardTaken_) giveTerminalBack();
  keyboardTaken_ = false;
}

}  // namespace tolvane
