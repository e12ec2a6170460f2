/*
 * Checks which lines a transcript makes of what is printed on a screen. Each case drives a Screen
 * that has a Transcript as its observer, and the lines handed to the callback are gathered in one
 * string and compared whole. A row counts as it stands when it is left, so text overwritten before
 * then leaves no trace. The last row is handed over by finish(), which must therefore run before
 * the comparison.
 */
#include "console/transcript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tolvane {
namespace {

// The name becomes part of the test's name through the function at the end of the instantiation,
// so it must be unique and hold only letters, digits and underscores.
struct TranscriptCase {
  const char* name;
  std::function<void(Screen&)> act;
  std::string lines;  // the whole transcript after the run's end
};

class TranscriptRows : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(TranscriptRows, WritesEachFinishedRow) {
  std::string out;
  // The callback adds nothing of its own, so each line feed in the expected text has to come from
  // the transcript.
  Transcript transcript([&](std::string_view line) { out += line; });
  Screen screen;
  screen.setObserver(&transcript);
  GetParam().act(screen);
  transcript.finish();
  EXPECT_EQ(out, GetParam().lines);
}

// Exactly one full row: 80 characters make one line with no empty one after it, and an 81st starts
// a second.
const Text k80(80, 'x');

INSTANTIATE_TEST_SUITE_P(
    , TranscriptRows,
    ::testing::Values(
        TranscriptCase{"LineAndEmptyLine",
                       [](Screen& s) {
                         // The two blanks at the end are dropped, while the empty line after it
                         // still gives a line feed.
                         s.printLine("Tolvane  ");
                         s.printLine("");
                       },
                       "Tolvane\n\n"},
        TranscriptCase{"Row80IsOneLine", [](Screen& s) { s.printLine(k80); }, k80 + "\n"},
        TranscriptCase{"Row81IsTwoLines", [](Screen& s) { s.printLine(k80 + "y"); }, k80 + "\ny\n"},
        TranscriptCase{"FitRuleEndsTheLine",
                       [](Screen& s) {
                         // From column 75 eight characters would reach column 82, past the 80 of
                         // the row. The text moves down whole, and the row it leaves holds only
                         // blanks, hence the empty first line.
                         s.printTab(75);
                         s.printText("abcdefgh");
                       },
                       "\nabcdefgh\n"},
        TranscriptCase{"TabEndingTheRow",
                       [](Screen& s) {
                         // After 74 characters the cursor is at column 75, already past 70, so the
                         // tab goes to column 70 of the next row, behind 69 blanks.
                         s.printText(Text(74, 'a'));
                         s.printTab(70);
                         s.printText("|");
                       },
                       Text(74, 'a') + "\n" + Text(69, ' ') + "|\n"},
        TranscriptCase{"CounterRewrittenInPlaceThenWiped",
                       [](Screen& s) {
                         s.printText("Lines left:");
                         for (int n : {10, 9, 0}) {
                           s.moveToColumn(12);
                           s.printNumber(n);
                         }
                         // Fifty blanks cover the label and the counter before the row ends, so an
                         // empty line is all that is written of it.
                         s.moveToColumn(1);
                         s.printLine(Text(50, ' '));
                         s.printLine("done");
                       },
                       "\ndone\n"},
        TranscriptCase{"CounterLeftStanding",
                       [](Screen& s) {
                         s.printText("Lines left:");
                         s.printNumber(10);
                         // The label fills columns 1 to 11. The 9 is printed over the 1 of the 10,
                         // and the blank behind it wipes the 0.
                         s.moveToColumn(12);
                         s.printNumber(9);
                       },
                       "Lines left: 9\n"},
        TranscriptCase{"ClearScreenWritesAPartRow",
                       [](Screen& s) {
                         s.printText("ab");
                         s.clearScreen();
                         s.printText("c");
                       },
                       "ab\nc\n"},
        TranscriptCase{"ClearScreenSkipsABlankRow",
                       [](Screen& s) {
                         s.printText("  ");
                         s.clearScreen();
                         s.printText("c");
                       },
                       "c\n"},
        TranscriptCase{"ScreenSwitchWritesAPartRow",
                       [](Screen& s) {
                         s.printText("ab");
                         s.setRows(43);
                       },
                       "ab\n"},
        TranscriptCase{"Byte12StartsABlankRow", [](Screen& s) { s.printText("abc\fd"); },
                       "abc\nd\n"},
        TranscriptCase{"Byte11StartsABlankRow",
                       [](Screen& s) {
                         s.printLine("one");
                         s.printText("ab\vd");
                       },
                       "one\nab\nd\n"},
        TranscriptCase{"Bytes30And31KeepTheColumn",
                       [](Screen& s) {
                         // The literal is split because a hex escape takes in every hex digit that
                         // follows: "\x1ecd" would be read as one escape.
                         s.printText(
                             "ab\x1e"
                             "cd\x1f"
                             "e");
                       },
                       "ab\n  cd\n    e\n"},
        TranscriptCase{"Bytes28And29MoveInsideTheRow",
                       [](Screen& s) { s.printText("abc\x1d\x1d\x1dX\x1cY"); }, "XbY\n"},
        TranscriptCase{"BeepWritesNothing", [](Screen& s) { s.printText("a\ab"); }, "ab\n"},
        TranscriptCase{"GlyphsAsUtf8", [](Screen& s) { s.printText("\x1b\x9b\x01\x7f\xdb"); },
                       "\xE2\x86\x90\xC2\xA2\xE2\x98\xBA\xE2\x8C\x82\xE2\x96\x88\n"},
        TranscriptCase{"TrailingByte0IsABlank", [](Screen& s) { s.printText(Text("a\0b\0\0", 5)); },
                       "a b\n"},
        TranscriptCase{"BlankRowAtExitIsNotWritten",
                       [](Screen& s) {
                         // A row of blanks still open at the end gives no line, unlike the empty
                         // row that printLine ends in the first case.
                         s.printLine("x");
                         s.printText("   ");
                       },
                       "x\n"}),
    [](const ::testing::TestParamInfo<TranscriptCase>& instance) { return instance.param.name; });

}  // namespace
}  // namespace tolvane
