/*
 * Checks that a break left pending in breakRequest ends the program with ProgramEnd at the next
 * console step, be it printing or polling a key, and that taking the break clears the request.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/plain_console.h"
#include "process/break_request.h"
#include "process/process.h"
#include "support/text_key_input.h"

namespace tolvane {
namespace {

TEST(Console, AskedBreakIsTakenAtTheNextStepOnARowOfItsOwn) {
  std::string transcript, stops;
  TextKeyInput keys(" ");
  PlainConsole console(
      keys, [&](std::string_view line) { transcript += line; },
      [&](std::string_view words) { stops += words; });
  console.printText("Lines left: 9 ");
  breakRequest = 1;  // as Ctrl+C during a pass leaves it
  int status = -1;
  try {
    console.printNumber(8);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, kExitBreak);
  EXPECT_FALSE(breakAsked());
  // The text and " 8 " share one row, whose trailing blank is dropped; that row is ended before
  // *Break* is written.
  EXPECT_EQ(transcript, "Lines left: 9  8\n*Break*\n");
  EXPECT_EQ(stops, "*Break*");
  breakRequest = 1;
  EXPECT_THROW(console.pollKey(), ProgramEnd) << "also while paused in display mode";
  EXPECT_FALSE(breakAsked());
}

}  // namespace
}  // namespace tolvane
