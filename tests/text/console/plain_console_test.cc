/*
 * Runs the console on keys taken from a string and collects what it hands to its output callback,
 * so answers and transcripts can be compared whole. One test drives the key calls directly,
 * without a prompt.
 */
#include "text/console/plain_console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_key_input.h"

namespace tolvane {
namespace {

struct Asked {
  Text answer;
  std::string transcript;
};

Asked ask(const std::string& input, const Text& prompt = "Name: ") {
  TextKeyInput keys(input);
  Asked asked;
  PlainConsole console(keys, [&](std::string_view line) { asked.transcript += line; });
  asked.answer = console.askText(prompt);
  // Printed without a line end, so the transcript shows that the answer's line was closed first.
  console.printText("next");
  console.finish();
  return asked;
}

TEST(PlainConsole, AnswerIsOneLineShownBehindThePrompt) {
  // An unquoted comma has the prompt put again, while quotes keep the comma and are dropped from
  // the answer: "x,y" gives x,y.
  const struct {
    std::string input;
    Text answer;
    std::string transcript;
  } cases[] = {
      {"  PROG  \r\nrest\n", "PROG", "Name:   PROG\nnext\n"},
      {"last line without LF", "last line without LF", "Name: last line without LF\nnext\n"},
      {"", "", "Name:\nnext\n"},
      {"ab\tc\n", "ab\tc", "Name: ab      c\nnext\n"},
      {"\x1b\x9b\n", "\x1b\x9b", "Name: \xE2\x86\x90\xC2\xA2\nnext\n"},
      {"a,b\n\"x,y\"\n", "x,y", "Name: a,b\n\nRedo from start\nName: \"x,y\"\nnext\n"},
      {"a,b\n", "", "Name: a,b\n\nRedo from start\nName:\nnext\n"},  // input ends: no loop
  };
  for (const auto& c : cases) {
    Asked asked = ask(c.input);
    EXPECT_EQ(asked.answer, c.answer) << c.input;
    EXPECT_EQ(asked.transcript, c.transcript) << c.input;
  }
}

TEST(PlainConsole, AnswerIsCutAt255Bytes) {
  EXPECT_EQ(ask(std::string(300, 'a') + "\n").answer, Text(255, 'a'));
}

TEST(PlainConsole, PollKeyTakesWhatIsReadableAndNeverWaits) {
  TextKeyInput keys(" x");
  PlainConsole console(keys, [](std::string_view) {});
  EXPECT_EQ(console.pollKey(), " ");
  // Waiting takes no key: the x is still there for the next poll. At the input's end, polling
  // gives empty text and waiting gives false.
  EXPECT_TRUE(console.waitForKey());
  EXPECT_EQ(console.pollKey(), "x");
  EXPECT_EQ(console.pollKey(), "");
  EXPECT_FALSE(console.waitForKey());
}

}  // namespace
}  // namespace tolvane
