#include "console/make_console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/key_input.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "console/terminal_modes.h"
#include "process/break_request.h"
#include "process/cleanup.h"
#include "process/standard_streams.h"

namespace tolvane {

namespace {

// A plain console on the standard streams; it tells why a run ends unfinished on standard
// error.
class StandardPlainConsole : public PlainConsole {
 public:
  explicit StandardPlainConsole(PolledKeys polledKeys)
      : PlainConsole(
            keys_, [](std::string_view line) { blocks_.add(line); }, noteOnStandardError,
            polledKeys) {
    writesInBlocks(blocks_);
    setOutputFlush(writeWaitingBlocks);
  }
  ~StandardPlainConsole() override {
    finish();
    setOutputFlush(nullptr);
  }

 private:
  static void noteOnStandardError(std::string_view words) {
    writeToStream(kStandardError, stopLine(words));
  }

  // In the handler of an ending signal: what the transcript holds back is written, as far as
  // standard output takes it without waiting (a full pipe must not hold the end up).
  static void writeWaitingBlocks() noexcept {
    std::string_view bytes = blocks_.waiting();
    if (bytes.empty()) return;
    int flags = fcntl(kStandardOutput, F_GETFL);
    bool blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (blocking) fcntl(kStandardOutput, F_SETFL, flags | O_NONBLOCK);
    writeToStream(kStandardOutput, bytes);
    if (blocking) fcntl(kStandardOutput, F_SETFL, flags);
  }

  static inline BlockWriter blocks_{
      [](std::string_view block) { writeToStream(kStandardOutput, block); }};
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
  // An ending signal tells of itself on standard error, behind the terminal given back.
  noteEndingSignals();
  if (screenOut && foreground && cursorMoves())
    return std::make_unique<TerminalConsole>(coloursWanted());
  PolledKeys polled = !keyboardIn  ? PolledKeys::kInputBytes
                      : foreground ? PolledKeys::kKeyboard
                                   : PolledKeys::kNone;
  auto console = std::make_unique<StandardPlainConsole>(polled);
  if (screenOut && keyboardIn) console->answersEchoed();
  return console;
}

}  // namespace tolvane
