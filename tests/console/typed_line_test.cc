// The answer to a prompt as one line of an input that is no terminal, through the plain console
// that takes its answers so.
#include "console/typed_line.h"

#include <gtest/gtest.h>

#include <string>

#include "console/plain_console.h"
#include "support/text_key_input.h"

namespace tolvane {
namespace {

struct Asked {
  Text answer;
  std::string transcript;
  std::string failure;
};

Asked ask(const std::string& input, const Text& prompt = "Name: ") {
  TextKeyInput keys(input);
  Asked asked;
  PlainConsole console(keys, [&](std::string_view line) { asked.transcript += line; });
  try {
    asked.answer = console.askText(prompt);
    console.printText("next");
  } catch (const Failure& failure) {
    asked.failure = failure.what();
  }
  console.finish();
  return asked;
}

TEST(TypedLine, AnswerIsOneLineShownBehindThePrompt) {
  const struct {
    std::string input;
    Text answer;
    std::string transcript;
  } cases[] = {
      {"  PROG  \r\nrest\n", "PROG", "Name:   PROG\nnext\n"},
      {"last line without LF", "last line without LF", "Name: last line without LF\nnext\n"},
      {"\n", "", "Name:\nnext\n"},
      {"\r", "", "Name:\nnext\n"},
      {"ab\tc\n", "ab\tc", "Name: ab      c\nnext\n"},
      {"\x1b\x9b\n", "\x1b\x9b", "Name: \xE2\x86\x90\xC2\xA2\nnext\n"},
      {"a,b\n\"x,y\"\n", "x,y", "Name: a,b\n\nRedo from start\nName: \"x,y\"\nnext\n"},
  };
  for (const auto& c : cases) {
    Asked asked = ask(c.input);
    EXPECT_EQ(asked.failure, "") << c.input;
    EXPECT_EQ(asked.answer, c.answer) << c.input;
    EXPECT_EQ(asked.transcript, c.transcript) << c.input;
  }
}

TEST(TypedLine, InputEndingBeforeAnAnswerFails) {
  const struct {
    std::string input;
    std::string transcript;
  } cases[] = {
      {"", "Name:\n"},
      {"a,b\n", "Name: a,b\n\nRedo from start\nName:\n"},
  };
  for (const auto& c : cases) {
    Asked asked = ask(c.input);
    EXPECT_EQ(asked.failure, "Input past end of file") << c.input;
    EXPECT_EQ(asked.transcript, c.transcript) << c.input;
  }
}

TEST(TypedLine, AnswerIsCutAt255Bytes) {
  EXPECT_EQ(ask(std::string(300, 'a') + "\n").answer, Text(255, 'a'));
}

}  // namespace
}  // namespace tolvane
