/*
 * Checks the editing of a typed answer, key by key, together with what the screen shows. Each key
 * goes to AnswerEditor::apply, which changes the answer, redraws it behind the prompt and returns
 * whether typing goes on, the answer was entered, or a break or suspend was asked for. The editor
 * takes the cursor's place at its construction as the start of the answer, so the prompt has to be
 * printed first.
 */
#include "console/answer_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/key_decoder.h"

namespace tolvane {
namespace {

// Keys without a byte of their own, in the form scanKey gives them. The others are passed as plain
// bytes, such as "\b" for backspace.
const Text kLeft = scanKey(kScanLeft), kRight = scanKey(kScanRight), kHome = scanKey(kScanHome),
           kEnd = scanKey(kScanEnd), kIns = scanKey(kScanInsert), kDel = scanKey(kScanDelete),
           kCtrlLeft = scanKey(kScanCtrlLeft), kCtrlRight = scanKey(kScanCtrlRight),
           kCtrlEnd = scanKey(kScanCtrlEnd), kUp = scanKey(kScanUp);

// Each byte of typed as a key of its own.
std::vector<Text> typed(const Text& bytes) {
  std::vector<Text> keys;
  for (char c : bytes) keys.push_back(Text(1, c));
  return keys;
}

// Lets the tables below chain typed text and special keys in one expression.
std::vector<Text> operator+(std::vector<Text> a, const std::vector<Text>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What a series of keys leaves behind. The cursor is counted in bytes from the start of the
// answer, not in screen columns.
struct Edited {
  Text answer;
  size_t cursor;
  Text row;  // the prompt's row as the screen shows it
  uint64_t beeps;
};

// Runs the keys on a fresh screen, with the prompt in row 1. The cursor's place is worked out from
// row and column: row 1, column 9 gives 2. Column 81 of row 1 and column 1 of row 2 both give 74,
// so a pending wrap does not matter.
Edited edit(const std::vector<Text>& keys) {
  Screen screen;
  screen.printText("Name: ");
  AnswerEditor editor(screen);
  // Enter, Ctrl+C and Ctrl+Z give other outcomes, so they are tested without this helper.
  for (const Text& key : keys) EXPECT_EQ(editor.apply(key), EditOutcome::kTyping);
  // The answer starts behind the 6 bytes of the prompt; its place follows from the screen's.
  auto cursor = static_cast<size_t>((screen.cursorRow() - 1) * 80 + screen.cursorColumn() - 7);
  return {editor.answer(), cursor, screen.rowText(1), screen.beeps()};
}

TEST(AnswerEditor, KeysEditTheAnswerAndTheScreenShowsIt) {
  // A period parts words as a space does: from the end of "one two.bas", Ctrl+Left goes to 8 and
  // then to 4. TAB writes spaces up to the next multiple of eight, so "ab" grows to 8 bytes, and
  // in overwrite mode the spaces replace what stands there.
  const struct {
    const char* name;
    std::vector<Text> keys;
    Text answer;
    size_t cursor;
    uint64_t beeps;
  } cases[] = {
      {"typing", typed("prog.bas"), "prog.bas", 8, 0},
      {"backspace", typed("progx\b"), "prog", 4, 0},
      {"backspace at the start beeps", typed("\b"), "", 0, 1},
      {"overwrite is the mode at the start", typed("abcd") + std::vector<Text>{kHome} + typed("XY"),
       "XYcd", 2, 0},
      {"insert after Ins", typed("abcd") + std::vector<Text>{kHome, kIns} + typed("XY"), "XYabcd",
       2, 0},
      {"Ins switches back", typed("ab") + std::vector<Text>{kHome, kIns, kIns} + typed("X"), "Xb",
       1, 0},
      {"left and delete", typed("abcd") + std::vector<Text>{kLeft, kLeft, kDel}, "abd", 2, 0},
      {"delete at the end does nothing", typed("ab") + std::vector<Text>{kDel}, "ab", 2, 0},
      {"right stops at the end", typed("ab") + std::vector<Text>{kHome, kRight, kRight, kRight},
       "ab", 2, 0},
      {"left stops at the start", typed("ab") + std::vector<Text>{kLeft, kLeft, kLeft}, "ab", 0, 0},
      {"home and end", typed("abc") + std::vector<Text>{kHome, kEnd} + typed("d"), "abcd", 4, 0},
      {"ctrl+left by words", typed("one two.bas") + std::vector<Text>{kCtrlLeft, kCtrlLeft},
       "one two.bas", 4, 0},
      {"ctrl+right by words",
       typed("one two.bas") + std::vector<Text>{kHome, kCtrlRight, kCtrlRight}, "one two.bas", 8,
       0},
      {"esc wipes the answer", typed("abc\x1bxy"), "xy", 2, 0},
      {"ctrl+end cuts from the cursor on",
       typed("abcdef") + std::vector<Text>{kLeft, kLeft, kLeft, kCtrlEnd}, "abc", 3, 0},
      {"tab to the next eighth position", typed("ab\tc"), "ab      c", 9, 0},
      {"tab at an eighth position", typed("abcdefgh\t"), "abcdefgh" + Text(8, ' '), 16, 0},
      {"tab overwrites in overwrite mode",
       typed("abcdefghij") + std::vector<Text>{kHome} + typed("\t"), "        ij", 8, 0},
      {"keys of no use beep", std::vector<Text>{kUp, scanKey(kScanNoGlyph)} + typed("\x01x\x04"),
       "x", 1, 4},
      {"bytes above 127 are characters", typed("\x82\xff"), "\x82\xff", 2, 0},
  };
  for (const auto& c : cases) {
    Edited e = edit(c.keys);
    EXPECT_EQ(e.answer, c.answer) << c.name;
    EXPECT_EQ(e.cursor, c.cursor) << c.name;
    EXPECT_EQ(e.beeps, c.beeps) << c.name;
    Text shown = "Name: " + c.answer;
    // rowText gives a row without its trailing spaces, so they are cut here too, for an empty
    // answer and for one ending in a TAB.
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(e.row, shown) << c.name;
  }
}

TEST(AnswerEditor, AnswerHolds255BytesThenBeeps) {
  Edited full = edit(typed(Text(255, 'a')));
  EXPECT_EQ(full.answer.size(), 255u);
  EXPECT_EQ(full.beeps, 0u);
  // In insert mode both the letter and the TAB would make the full answer longer, so each is
  // refused with a beep.
  Edited over = edit(typed(Text(255, 'a')) + std::vector<Text>{kHome, kIns} + typed("b\t"));
  EXPECT_EQ(over.answer, Text(255, 'a'));
  EXPECT_EQ(over.beeps, 2u);
  Edited overwriting = edit(typed(Text(255, 'a')) + std::vector<Text>{kHome} + typed("b"));
  EXPECT_EQ(overwriting.answer, "b" + Text(254, 'a'))
      << "overwriting inside a full answer is no growth";
  // From 250 the next multiple of eight is 256, one too many. The whole TAB is refused, not filled
  // up to 255.
  Edited tabAtEnd = edit(typed(Text(250, 'a') + "\t"));
  EXPECT_EQ(tabAtEnd.beeps, 1u) << "a TAB that would pass 255 bytes";
}

TEST(AnswerEditor, ShortenedAnswerIsWipedOffTheScreen) {
  Screen screen;
  screen.printText("Name: ");
  AnswerEditor editor(screen);
  for (const Text& key : typed(Text(100, 'x'))) editor.apply(key);
  // The prompt takes 6 of the 80 columns, so 74 bytes fit in row 1 and 26 go on in row 2. Esc has
  // to wipe both rows.
  EXPECT_EQ(screen.rowText(2), Text(26, 'x'));
  editor.apply("\x1b");
  EXPECT_EQ(screen.rowText(1), "Name:");
  EXPECT_EQ(screen.rowText(2), "");
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 7);
}

TEST(AnswerEditor, AnswerWrapsAndScrollsAtTheBottom) {
  Screen screen;
  for (int i = 0; i < 23; ++i) screen.printLine("filler");
  screen.printText("Name: ");  // row 24, the window's last
  AnswerEditor editor(screen);
  // 74 bytes fill the last row, and the "b" then wraps and scrolls. The start of the answer moves
  // up with the text, so Home has to go to row 23.
  for (const Text& key : typed(Text(74, 'a') + "bc")) editor.apply(key);
  EXPECT_EQ(screen.rowText(23), "Name: " + Text(74, 'a')) << "the window scrolled up by one";
  EXPECT_EQ(screen.rowText(24), "bc");
  editor.apply(kHome);
  EXPECT_EQ(screen.cursorRow(), 23);
  EXPECT_EQ(screen.cursorColumn(), 7);
  // The cursor is at the start of the answer here, yet Enter moves below its last row, which
  // scrolls the window once more.
  EXPECT_EQ(editor.apply("\r"), EditOutcome::kEntered);
  EXPECT_EQ(editor.answer(), Text(74, 'a') + "bc");
  EXPECT_EQ(screen.cursorRow(), 24) << "Enter ends the answer's last row";
  EXPECT_EQ(screen.rowText(24), "");
  EXPECT_EQ(screen.rowText(23), "bc");
}

TEST(AnswerEditor, AnswerEndingInColumn80LeavesNoEmptyRowOnEnter) {
  Screen screen;
  screen.printText("Name: ");
  AnswerEditor editor(screen);
  for (const Text& key : typed(Text(74, 'z'))) editor.apply(key);
  // Column 81 means that the row is full but the wrap has not happened yet. Enter uses up that
  // pending wrap, so the cursor lands in row 2 and not in row 3.
  EXPECT_EQ(screen.cursorColumn(), 81);
  EXPECT_EQ(editor.apply("\n"), EditOutcome::kEntered);
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(AnswerEditor, CtrlCBreaksAndCtrlZSuspendsKeepingTheAnswer) {
  Screen screen;
  AnswerEditor editor(screen);
  editor.apply("a");
  // Suspending is no error, so it does not beep, and the editor can be used further with the
  // answer it holds.
  EXPECT_EQ(editor.apply("\x1a"), EditOutcome::kSuspend);
  EXPECT_EQ(editor.answer(), "a");
  EXPECT_EQ(screen.beeps(), 0u);
  EXPECT_EQ(editor.apply("\x03"), EditOutcome::kBreak);
}

}  // namespace
}  // namespace tolvane
