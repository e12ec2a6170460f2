#include "text/console/plain_console.h"

#include "text/console/typed_line.h"

namespace tolvane {

PlainConsole::PlainConsole(KeyInput& keys, std::function<void(std::string_view)> sink,
                           std::function<void(std::string_view)> stopSink)
    : keys_(keys), transcript_(std::move(sink)), stopSink_(std::move(stopSink)) {
  screen_.setObserver(&transcript_);
}

void PlainConsole::setScreenRows(int rows) { screen_.setRows(rows); }

Text PlainConsole::pollKey() {
  auto b = pending_ ? pending_ : keys_.next(0);
  pending_.reset();
  return b ? Text(1, static_cast<char>(*b)) : Text();
}

bool PlainConsole::waitForKey() {
  if (pending_) return true;
  pending_ = keys_.next(100);
  return pending_.has_value() || !keys_.ended();
}

Text PlainConsole::typeAnswer() {
  // A reader of the transcript sees the question before the program waits for its answer.
  transcript_.showRowSoFar();
  return typeLineOfInput(keys_, screen_);
}

void PlainConsole::noteStop(std::string_view words) {
  // Calling an empty std::function would throw, and the default stopSink is empty.
  if (stopSink_) stopSink_(words);
}

void PlainConsole::finish() noexcept { transcript_.finish(); }

}  // namespace tolvane
