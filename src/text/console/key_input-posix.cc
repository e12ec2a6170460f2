#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "text/console/key_input.h"

namespace tolvane {

std::optional<unsigned char> FdKeyInput::next(int timeoutMs) {
  if (ended_) return std::nullopt;
  pollfd p{fd_, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready < 0) {
    ended_ = true;
    return std::nullopt;
  }
  if (ready == 0) return std::nullopt;
  unsigned char b;
  ssize_t got;
  do got = read(fd_, &b, 1);
  while (got < 0 && errno == EINTR);
  if (got == 1) return b;
  if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::nullopt;
  ended_ = true;  // end of input, a closed descriptor or a read error
  return std::nullopt;
}

}  // namespace tolvane
