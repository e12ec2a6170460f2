#include "text/console/plain_console.h"

#include "text/console/answer.h"
#include "text/console/typed_line.h"

namespace tolvane {

PlainConsole::PlainConsole(KeyInput& keys, std::function<void(std::string_view)> sink)
    : keys_(keys), transcript_(std::move(sink)) {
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

Text PlainConsole::askText(const Text& prompt) {
  for (;;) {
    for (char c : prompt) screen_.writeByte(static_cast<unsigned char>(c));
    Text typed = readTypedLine(keys_);
    showTypedLine(screen_, typed);
    screen_.endRow();
    if (auto answer = parseAnswer(typed)) return *answer;
    screen_.endRow();
    screen_.printLine("Redo from start");
  }
}

void PlainConsole::finish() noexcept { transcript_.finish(); }

}  // namespace tolvane
