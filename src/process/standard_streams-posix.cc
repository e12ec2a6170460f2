#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

#include "process/break_request.h"
#include "process/cleanup.h"
#include "process/standard_streams.h"

namespace tolvane {

void writeToStream(int fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    ssize_t put = write(fd, bytes.data(), bytes.size());
    // A write that Ctrl+C cuts short was waiting (a full pipe, a terminal held): the break ends
    // the run here, as it ends a read that waits, since the run's next step would wait again.
    bool cut = (put < 0 && errno == EINTR) || (put >= 0 && static_cast<size_t>(put) < bytes.size());
    if (cut && breakAsked()) endAtBreak();
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

void reserveStandardStreams() noexcept {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is fd itself, as every lower one is open by now.
    int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

void writeErrorLine(const char* words) noexcept {
  // Written piece by piece, so that nothing needs memory.
  for (std::string_view piece : {"tolvane: ", words, "\n"}) writeToStream(kStandardError, piece);
}

}  // namespace tolvane
