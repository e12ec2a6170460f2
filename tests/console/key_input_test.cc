#include "console/key_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include "process/break_request.h"

namespace tolvane {
namespace {

int writeEnd = -1;
volatile sig_atomic_t signalsSeen = 0;

// As Ctrl+C during a run does: a break is asked for. Should the wait not end at it, a byte
// arrives after a while, so the test fails instead of waiting for ever.
void askForBreak(int) {
  breakRequest = 1;
  signalsSeen = signalsSeen + 1;
  if (signalsSeen == 20) {
    char byte = 'x';
    [[maybe_unused]] ssize_t put = write(writeEnd, &byte, 1);
  }
}

// An input that does not block is waited for by a poll; Ctrl+C ends that wait as it ends a read.
TEST(FdKeyInput, AWaitOnAnInputThatDoesNotBlockEndsAtABreak) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  writeEnd = ends[1];
  signalsSeen = 0;
  struct sigaction action {
  }, old{};
  action.sa_handler = askForBreak;  // no SA_RESTART: the poll is interrupted
  sigaction(SIGALRM, &action, &old);
  itimerval every20ms{{0, 20000}, {0, 20000}}, stop{};
  setitimer(ITIMER_REAL, &every20ms, nullptr);

  FdKeyInput keys(ends[0]);
  std::optional<unsigned char> got = keys.next(-1);

  setitimer(ITIMER_REAL, &stop, nullptr);
  sigaction(SIGALRM, &old, nullptr);
  bool asked = breakAsked();
  clearBreak();
  close(ends[0]);
  close(ends[1]);
  EXPECT_FALSE(got.has_value()) << "the wait went on past the break";
  EXPECT_TRUE(asked);
  EXPECT_FALSE(keys.ended()) << "a break is not the end of the input";
}

}  // namespace
}  // namespace tolvane
