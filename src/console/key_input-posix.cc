#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "console/key_input.h"
#include "process/break_request.h"

namespace tolvane {

namespace {

// 1 when fd has a byte (or its end) to read, 0 when timeoutMs passed first, -1 on an error or
// when Ctrl+C asked for a break meanwhile (errno EINTR), as a read ends then.
int awaitByte(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, timeoutMs);
  while (ready < 0 && errno == EINTR && !breakAsked());
  return ready;
}

}  // namespace

std::optional<unsigned char> FdKeyInput::next(int timeoutMs) {
  if (ended_) return std::nullopt;
  // A wait for ever reads at once: in the background of its terminal the read stops the
  // process, as any program reading the terminal is stopped, where a poll would wait unseen.
  int ready = timeoutMs < 0 ? 1 : awaitByte(fd_, timeoutMs);
  for (;;) {
    if (ready < 0 && errno == EINTR) return std::nullopt;  // Ctrl+C: the run takes its break
    if (ready < 0) {
      readError_ = errno;
      break;
    }
    if (ready == 0) return std::nullopt;
    unsigned char b;
    ssize_t got;
    do got = read(fd_, &b, 1);
    while (got < 0 && errno == EINTR && !breakAsked());
    if (got < 0 && errno == EINTR) return std::nullopt;  // Ctrl+C: the run takes its break
    if (got == 1) return b;
    if (got == 0) break;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      readError_ = errno;  // a directory, or a device that failed
      break;
    }
    if (timeoutMs >= 0) return std::nullopt;
    ready = awaitByte(fd_, -1);  // an input that does not block: wait for it
  }
  ended_ = true;  // end of input, a closed descriptor or a read error
  return std::nullopt;
}

}  // namespace tolvane
