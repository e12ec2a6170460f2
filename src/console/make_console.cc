#include "console/make_console.h"

#include <unistd.h>

#include "console/key_input.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "console/terminal_modes.h"
#include "process/break_request.h"
#include "process/standard_streams.h"

namespace tolvane {

namespace {

// A plain console on the standard streams; it tells why a run ends unfinished on standard
// error.
class StandardPlainConsole : public PlainConsole {
 public:
  explicit StandardPlainConsole(PolledKeys polledKeys)
      : PlainConsole(
            keys_, [](std::string_view line) { writeToStream(kStandardOutput, line); },
            noteOnStandardError, polledKeys) {}
  ~StandardPlainConsole() override { finish(); }

 private:
  static void noteOnStandardError(std::string_view words) {
    writeToStream(kStandardError, "tolvane: " + std::string(words) + "\n");
  }

  static inline FdKeyInput keys_{0};
};

}  // namespace

std::unique_ptr<Console> makeConsole() {
  bool screenOut = isatty(1), keyboardIn = isatty(0);
  // Chosen once: a run started in the background of its terminal never touches the terminal's
  // modes, so it is never stopped for that; it writes the transcript and polls no keys.
  bool foreground = inForegroundOf(screenOut ? 1 : 0);
  // An ending signal tells of itself on standard error, behind the terminal given back.
  noteEndingSignals();
  if (screenOut && foreground) return std::make_unique<TerminalConsole>();
  PolledKeys polled = !keyboardIn  ? PolledKeys::kInputBytes
                      : foreground ? PolledKeys::kKeyboard
                                   : PolledKeys::kNone;
  auto console = std::make_unique<StandardPlainConsole>(polled);
  if (screenOut && keyboardIn) console->answersEchoed();
  return console;
}

}  // namespace tolvane
