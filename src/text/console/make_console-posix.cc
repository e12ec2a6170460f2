#include <errno.h>
#include <unistd.h>

#include "text/console/key_input.h"
#include "text/console/make_console.h"
#include "text/console/plain_console.h"
#include "text/console/terminal_console.h"

namespace tolvane {

namespace {

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // a closed or broken standard output stops nothing
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

/// A plain console that owns its key input.
class StandardPlainConsole : public PlainConsole {
 public:
  StandardPlainConsole() : PlainConsole(keys_, [](std::string_view line) { writeAll(1, line); }) {}

 private:
  static inline FdKeyInput keys_{0};
};

}  // namespace

std::unique_ptr<Console> makeConsole() {
  if (isatty(1)) return std::make_unique<TerminalConsole>();
  return std::make_unique<StandardPlainConsole>();
}

}  // namespace tolvane
