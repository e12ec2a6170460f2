#include "text/console/console.h"

#include "text/console/answer.h"
#include "text/console/typed_line.h"
#include "text/process/process.h"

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

Text Console::typeLine(KeyInput& keys) {
  takeBreaksInTheRun(true);
  try {
    takeAskedBreak();
    Text line = typeLineOfInput(keys, screen_);
    takeBreaksInTheRun(false);
    takeAskedBreak();
    return line;
  } catch (const Failure&) {
    takeBreaksInTheRun(false);
    takeAskedBreak();  // the read ended by the break, not by the end of the input
    throw;
  }
}

void Console::takeBreak() {
  clearBreak();
  if (screen_.cursorColumn() != 1) screen_.endRow();
  screen_.printLine("*Break*");
  changed();
  noteStop("*Break*");
  throw ProgramEnd{kExitBreak};
}

}  // namespace tolvane
