#include <errno.h>
#include <unistd.h>

#include "text/console/key_input.h"
#include "text/console/make_console.h"
#include "text/console/plain_console.h"
#include "text/console/terminal_console.h"
#include "text/process/standard_streams.h"

namespace tolvane {

namespace {

/// A plain console that owns its key input.
class StandardPlainConsole : public PlainConsole {
 public:
  StandardPlainConsole()
      : PlainConsole(
            keys_, [](std::string_view line) { writeToStream(kStandardOutput, line); },
            [](std::string_view words) {
              writeToStream(kStandardError, "tolvane: " + std::string(words) + "\n");
            }) {}

 private:
  static inline FdKeyInput keys_{0};
};

}  // namespace

std::unique_ptr<Console> makeConsole() {
  if (isatty(1)) return std::make_unique<TerminalConsole>();
  return std::make_unique<StandardPlainConsole>();
}

}  // namespace tolvane
