/*
 * Checks what a PlainConsole writes to its transcript and when, and how it takes keys. WatchedKeys
 * records the transcript at the first read, which shows that a prompt is out before its answer is
 * awaited. In the block tests the console's rows go into a BlockWriter, and writesInBlocks makes
 * that writer known to the console, so that waiting rows are written at a pause, a stop, a prompt
 * or the end.
 */
#include "console/plain_console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "process/break_request.h"
#include "process/process.h"
#include "support/text_key_input.h"

namespace tolvane {
namespace {

// Key input that notes what the transcript held when the first key was asked for.
class WatchedKeys : public TextKeyInput {
 public:
  // Only a reference to the transcript is kept, so the string must outlive these keys; both users
  // declare it first.
  WatchedKeys(std::string text, const std::string& transcript)
      : TextKeyInput(std::move(text)), transcript_(transcript) {}
  std::optional<unsigned char> next(int timeoutMs) override {
    // Later reads leave the first record alone, and seen_ stays empty if no key is ever asked for.
    if (!seen_) seen_ = transcript_;
    return TextKeyInput::next(timeoutMs);
  }
  std::optional<std::string> seen_;

 private:
  const std::string& transcript_;
};

TEST(PlainConsole, PromptIsWrittenBeforeItsAnswerIsRead) {
  std::string transcript;
  WatchedKeys keys("b\n", transcript);
  PlainConsole console(keys, [&](std::string_view line) { transcript += line; });
  console.printLine("before");
  EXPECT_EQ(console.askText("Name:  "), "b");
  console.printLine("after");
  console.finish();
  // The two blanks behind "Name:" are held back at this point, as they might be the end of the
  // row. The typed b follows them, so the finished row holds "Name:  b".
  EXPECT_EQ(keys.seen_, "before\nName:")
      << "the prompt, trailing blanks aside, without its line end";
  EXPECT_EQ(transcript, "before\nName:  b\nafter\n") << "the bytes of whole rows";
}

BlockWriter::Clock::time_point testNow;
BlockWriter::Clock::time_point now() { return testNow; }

TEST(PlainConsole, TranscriptInBlocksIsWrittenWhereTheRunWaitsOrEnds) {
  const struct {
    const char* name;
    std::function<void(PlainConsole&)> act;
    std::string written;  // the transcript and, behind "|", a stop noted
  } cases[] = {
      {"rows alone wait",
       [](PlainConsole& c) {
         c.printLine("a");
         c.printLine("b");
       },
       ""},
      {"the display-mode pause",
       [](PlainConsole& c) {
         c.printLine("a");
         c.waitForKey();
       },
       "a\n"},
      {"a stop noted",
       [](PlainConsole& c) {
         c.printLine("a");
         c.noteStop("why");
       },
       "a\n|why"},
      {"the end",
       [](PlainConsole& c) {
         c.printLine("a");
         c.printText("b");
         c.finish();
       },
       "a\nb\n"},
      {"rows that come 50 ms on",
       [](PlainConsole& c) {
         c.printLine("a");
         // The age is looked at when a row is added: b comes 50 ms after a, so both are written.
         // At 49 ms, in the next case, both stay waiting.
         testNow += std::chrono::milliseconds(50);
         c.printLine("b");
       },
       "a\nb\n"},
      {"rows that come sooner",
       [](PlainConsole& c) {
         c.printLine("a");
         testNow += std::chrono::milliseconds(49);
         c.printLine("b");
       },
       ""},
  };
  for (const auto& c : cases) {
    // Cases move the time on, so each starts again from zero before its writer is built.
    testNow = {};
    std::string written;
    // Blocks and stops go into one string so that their order shows: "a\n|why" means the waiting
    // row was written before the stop was noted.
    BlockWriter blocks([&](std::string_view block) { written += block; }, now);
    // With no keys to give, waitForKey returns at once instead of blocking.
    TextKeyInput keys("");
    PlainConsole console(
        keys, [&](std::string_view line) { blocks.add(line); },
        [&](std::string_view words) { written += "|" + std::string(words); });
    console.writesInBlocks(blocks);
    c.act(console);
    EXPECT_EQ(written, c.written) << c.name;
  }
  // At a prompt: the reader of the transcript sees the question before the answer is read.
  std::string transcript;
  BlockWriter blocks([&](std::string_view block) { transcript += block; }, now);
  WatchedKeys keys("b\n", transcript);
  PlainConsole console(keys, [&](std::string_view line) { blocks.add(line); });
  console.writesInBlocks(blocks);
  console.printLine("before");
  EXPECT_EQ(console.askText("Name:  "), "b");
  EXPECT_EQ(keys.seen_, "before\nName:");
}

TEST(PlainConsole, PollKeyTakesWhatIsReadableAndNeverWaits) {
  TextKeyInput keys(" x");
  PlainConsole console(keys, [](std::string_view) {});
  EXPECT_EQ(console.pollKey(), " ");
  // Waiting does not use up the key: x is still there for the next pollKey. When the input has run
  // out, pollKey gives an empty text and waitForKey gives false.
  EXPECT_TRUE(console.waitForKey());
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_FALSE(console.waitForKey());
}

}  // namespace
}  // namespace tolvane
