#include "console/plain_console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_key_input.h"

namespace tolvane {
namespace {

// Key input that notes what the transcript held when the first key was asked for.
class WatchedKeys : public TextKeyInput {
 public:
  WatchedKeys(std::string text, const std::string& transcript)
      : TextKeyInput(std::move(text)), transcript_(transcript) {}
  std::optional<unsigned char> next(int timeoutMs) override {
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
  EXPECT_EQ(keys.seen_, "before\nName:")
      << "the prompt, trailing blanks aside, without its line end";
  EXPECT_EQ(transcript, "before\nName:  b\nafter\n") << "the bytes of whole rows";
}

TEST(PlainConsole, PollKeyTakesWhatIsReadableAndNeverWaits) {
  TextKeyInput keys(" x");
  PlainConsole console(keys, [](std::string_view) {});
  EXPECT_EQ(console.pollKey(), " ");
  EXPECT_TRUE(console.waitForKey());
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_FALSE(console.waitForKey());
}

}  // namespace
}  // namespace tolvane
