/*
 * Holds a dialogue over byte streams: prompts and echoed answers are written to screen_, whose
 * observer is the transcript built around the sink, while input comes from keys_. A byte that
 * waitForKey reads ahead stays in pending_ until pollKey takes it.
 */
#include "text/plain_console.h"

#include "text/answer.h"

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

// A timeout of 100 ms still gives true while the input lives; false means that no byte came and
// the input has ended.
bool PlainConsole::waitForKey() {
  if (pending_) return true;
  pending_ = keys_.next(100);
  return pending_.has_value() || !keys_.ended();
}

Text PlainConsole::readAnswerLine() {
  Text line;
  for (;;) {
    auto b = keys_.next(-1);
    if (!b || *b == '\n') break;
    line.push_back(static_cast<char>(*b));
  }
  // Dropped before the length check, so that the CR of a CR LF pair does not count as part of the
  // answer.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<size_t>(kMaxAnswerLength)) line.resize(kMaxAnswerLength);
  return line;
}

Text PlainConsole::askText(const Text& prompt) {
  for (;;) {
    for (char c : prompt) screen_.writeByte(static_cast<unsigned char>(c));
    Text typed = readAnswerLine();
    // Shown behind the prompt as if typed: a TAB as the editor's blanks up to the next eighth
    // position of the answer, every other byte as its glyph.
    size_t shown = 0;
    for (char c : typed) {
      if (c != '\t') {
        screen_.writeGlyph(static_cast<unsigned char>(c));
        ++shown;
        continue;
      }
      // At least one blank: after 3 bytes a TAB writes 5, after 8 it writes 8.
      do screen_.writeGlyph(' ');
      while (++shown % 8 != 0);
    }
    screen_.endRow();
    if (auto answer = parseAnswer(typed)) return *answer;
    screen_.endRow();
    screen_.printLine("Redo from start");
  }
}

void PlainConsole::finish() noexcept { transcript_.finish(); }

}  // namespace tolvane
