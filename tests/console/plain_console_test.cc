#include "console/plain_console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "process/break_request.h"
#include "process/process.h"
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

TEST(PlainConsole, AnswerIsOneLineShownBehindThePrompt) {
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

TEST(PlainConsole, AnswerInUtf8IsTakenAsTheCharactersTyped) {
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

TEST(PlainConsole, InputEndingBeforeAnAnswerFails) {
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
    testNow = {};
    std::string written;
    BlockWriter blocks([&](std::string_view block) { written += block; }, now);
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

TEST(PlainConsole, AnswerIsCutAt255Bytes) {
  EXPECT_EQ(ask(std::string(300, 'a') + "\n").answer, Text(255, 'a'));
}

TEST(PlainConsole, AskedBreakIsTakenAtTheNextStepOnARowOfItsOwn) {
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
  EXPECT_EQ(transcript, "Lines left: 9  8\n*Break*\n");
  EXPECT_EQ(stops, "*Break*");
  breakRequest = 1;
  EXPECT_THROW(console.pollKey(), ProgramEnd) << "also while paused in display mode";
  EXPECT_FALSE(breakAsked());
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
