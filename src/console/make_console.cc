#include "console/make_console.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/key_input.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "console/terminal_modes.h"
#include "process/break_request.h"
#include "process/standard_streams.h"

namespace tolvane {

namespace {

// A plain console on the standard streams; with a terminal on neither it tells why a run ends
// unfinished on standard error.
class StandardPlainConsole : public PlainConsole {
 public:
  StandardPlainConsole(PolledKeys polledKeys, bool notesOnStandardError)
      : PlainConsole(
            keys_, [](std::string_view line) { writeToStream(kStandardOutput, line); },
            notesOnStandardError ? noteOnStandardError : nullptr, polledKeys) {
    if (notesOnStandardError) noteEndingSignals();
  }
  ~StandardPlainConsole() override { finish(); }

 private:
  static void noteOnStandardError(std::string_view words) {
    writeToStream(kStandardError, "tolvane: " + std::string(words) + "\n");
  }

  static inline FdKeyInput keys_{0};
};

// A terminal named "dumb", or none named at all, cannot have its cursor moved.
bool cursorMoves() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

// Any text in NO_COLOR asks for no colours.
bool coloursWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour == nullptr || *noColour == '\0';
}

}  // namespace

std::unique_ptr<Console> makeConsole() {
  bool screenOut = isatty(1), keyboardIn = isatty(0);
  // Chosen once: a run started in the background of its terminal never touches the terminal's
  // modes, so it is never stopped for that; it writes the transcript and polls no keys.
  bool foreground = inForegroundOf(screenOut ? 1 : 0);
  if (screenOut && foreground && cursorMoves())
    return std::make_unique<TerminalConsole>(coloursWanted());
  PolledKeys polled = !keyboardIn  ? PolledKeys::kInputBytes
                      : foreground ? PolledKeys::kKeyboard
                                   : PolledKeys::kNone;
  auto console = std::make_unique<StandardPlainConsole>(polled, !screenOut);
  if (screenOut && keyboardIn) console->answersEchoed();
  return console;
}

}  // namespace tolvane
