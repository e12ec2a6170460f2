#include "console/console.h"

#include <optional>

#include "console/answer.h"
#include "console/typed_line.h"
#include "process/process.h"

namespace tolvane {

Text Console::askText(const Text& prompt) {
  for (;;) {
    for (char c : prompt) screen_.writeByte(static_cast<unsigned char>(c));
    Text typed = typeAnswer();
    if (auto answer = parseAnswer(typed)) return *answer;
    screen_.endRow();
    screen_.printLine("Redo from start");
  }
}

namespace {

// While a line is read, Ctrl+C asks the run for a break, as during a pass.
struct BreaksTakenByTheRun {
  BreaksTakenByTheRun() { takeBreaksInTheRun(true); }
  ~BreaksTakenByTheRun() { takeBreaksInTheRun(false); }
};

}  // namespace

Text Console::typeLine(KeyInput& keys) {
  std::optional<Text> line;
  {
    BreaksTakenByTheRun breaks;
    if (!breakAsked()) {
      try {
        line = typeLineOfInput(keys, screen_, lineInGlyphs_);
      } catch (const Failure&) {
        if (!breakAsked()) throw;  // the input ended, and no break ended the read
      }
    }
  }
  takeAskedBreak();
  return *line;
}

Text Console::answerAsTyped(const Text& answer) const {
  return lineInGlyphs_ ? lineAsTyped(answer) : answer;
}

void Console::takeBreak() {
  clearBreak();
  if (screen_.cursorColumn() != 1) screen_.endRow();
  screen_.printLine("*Break*");
  changed();
  noteStop("*Break*");
  throw ProgramEnd{kExitBreak};
}

std::string stopLine(std::string_view words) { return "tolvane: " + std::string(words) + "\n"; }

}  // namespace tolvane
