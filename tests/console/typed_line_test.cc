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
  Text asTyped;
};

Asked ask(const std::string& input, const Text& prompt = "Name: ") {
  TextKeyInput keys(input);
  Asked asked;
  PlainConsole console(keys, [&](std::string_view line) { asked.transcript += line; });
  try {
    asked.answer = console.askText(prompt);
    asked.asTyped = console.answerAsTyped(asked.answer);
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

TEST(TypedLine, AnswerInUtf8IsTakenAsTheCharactersTyped) {
  const struct {
    std::string input;
    Text answer;  // in code page 437 bytes
    std::string transcript;
    Text asTyped;
  } cases[] = {
      {"caf\xC3\xA9\n", "caf\x82", "Name: caf\xC3\xA9\nnext\n", "caf\xC3\xA9"},
      {"\xE2\x96\x91 \xC3\x9F\tx\n", "\xB0 \xE1\tx", "Name: \xE2\x96\x91 \xC3\x9F     x\nnext\n",
       "\xE2\x96\x91 \xC3\x9F\tx"},
      // Not UTF-8, a character without a glyph, the glyph of a byte that acts: the bytes as
      // they came, each shown as its glyph.
      {"caf\xE9\n", "caf\xE9", "Name: caf\xCE\x98\nnext\n", "caf\xE9"},
      {"\xE2\x82\xAC\n", "\xE2\x82\xAC", "Name: \xCE\x93\xC3\xA9\xC2\xBC\nnext\n", "\xE2\x82\xAC"},
      {"\xE2\x98\xBA\n", "\xE2\x98\xBA", "Name: \xCE\x93\xC3\xBF\xE2\x95\x91\nnext\n",
       "\xE2\x98\xBA"},
      // Cut at 255 bytes once taken as glyphs, so that no character is cut in two.
      {std::string(253, 'a') + "\xC3\xA9\xC3\xA9\n", Text(253, 'a') + "\x82\x82",
       "Name: " + std::string(74, 'a') + "\n" + std::string(80, 'a') + "\n" + std::string(80, 'a') +
           "\n" + std::string(19, 'a') + "\xC3\xA9\xC3\xA9\nnext\n",
       Text(253, 'a') + "\xC3\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) {
    Asked asked = ask(c.input);
    EXPECT_EQ(asked.failure, "") << c.input;
    EXPECT_EQ(asked.answer, c.answer) << c.input;
    EXPECT_EQ(asked.transcript, c.transcript) << c.input;
    EXPECT_EQ(asked.asTyped, c.asTyped) << c.input;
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
