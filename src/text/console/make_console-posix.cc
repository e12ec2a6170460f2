#include <unistd.h>

#include "text/console/key_input.h"
#include "text/console/make_console.h"
#include "text/console/plain_console.h"
#include "text/console/terminal_console.h"
#include "text/console/terminal_modes.h"
#include "text/process/standard_streams.h"

namespace tolvane {

namespace {

/// A plain console on the standard streams.
class StandardPlainConsole : public PlainConsole {
 public:
  explicit StandardPlainConsole(PolledKeys polledKeys)
      : PlainConsole(
            keys_, [](std::string_view line) { writeToStream(kStandardOutput, line); },
            [](std::string_view words) {
              writeToStream(kStandardError, "tolvane: " + std::string(words) + "\n");
            },
            polledKeys) {}
  ~StandardPlainConsole() override { finish(); }

 private:
  static inline FdKeyInput keys_{0};
};

}  // namespace

std::unique_ptr<Console> makeConsole() {
  bool screenOut = isatty(1), keyboardIn = isatty(0);
  // Chosen once: a run started in the background of its terminal never touches the terminal's
  // modes, so it is never stopped for that; it writes the transcript and polls no keys.
  bool foreground = inForegroundOf(screenOut ? 1 : 0);
  if (screenOut && foreground) return std::make_unique<TerminalConsole>();
  PolledKeys polled = !keyboardIn  ? PolledKeys::kInputBytes
                      : foreground ? PolledKeys::kKeyboard
                                   : PolledKeys::kNone;
  return std::make_unique<StandardPlainConsole>(polled);
}

}  // namespace tolvane
