/*
 * Pins down how a Screen places text, moves its cursor, scrolls and colours its cells. A
 * parameterised suite runs one action per case on a new screen and compares every row and the
 * cursor; the plain tests behind it look at cells, counters and refused arguments. Rows and
 * columns count from 1, and the cursor may stand in column 81, which means that the row is full
 * but not yet ended. The last row lies outside the window that scrolls, so windowRows is one less
 * than rows.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tolvane {
namespace {

// One layout case. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores, as GoogleTest demands.
struct LayoutCase {
  const char* name;
  std::function<void(Screen&)> act;
  std::vector<Text> rows;  // rows from 1 on, trailing blanks removed; later rows empty
  int row;
  // This is 81, not column 1 of the next row, after a text that exactly fills its row.
  int column;
};

class ScreenLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScreenLayout, PlacesTextAndCursor) {
  const LayoutCase& c = GetParam();
  Screen screen;
  c.act(screen);
  for (int r = 1; r <= screen.rows(); ++r) {
    // Rows behind the listed ones are compared with an empty text, so output that lands in a wrong
    // place fails as well.
    Text want = r <= static_cast<int>(c.rows.size()) ? c.rows[static_cast<size_t>(r - 1)] : Text();
    EXPECT_EQ(screen.rowText(r), want) << "row " << r;
  }
  EXPECT_EQ(screen.cursorRow(), c.row);
  EXPECT_EQ(screen.cursorColumn(), c.column);
}

const Text k80(80, 'x');

// The fit rule: a text too long for the rest of its row starts on a new one, unless the cursor is
// already in column 1. From column 71 ten places are left, so ten characters stay and eleven move
// down. A number counts with its trailing blank: " 1000 " needs six places, and column 76 leaves
// five. A tab target behind the cursor also ends the row, and targets wrap at 80, so 84 means
// column 4.
INSTANTIATE_TEST_SUITE_P(
    , ScreenLayout,
    ::testing::Values(
        LayoutCase{"Line80UsesOneRow", [](Screen& s) { s.printLine(k80); }, {k80}, 2, 1},
        LayoutCase{"Line81UsesTwoRows", [](Screen& s) { s.printLine(k80 + "y"); }, {k80, "y"}, 3, 1},
        LayoutCase{"EmptyLineLeavesOneEmptyRow", [](Screen& s) { s.printLine(""); s.printText("a"); },
                   {"", "a"}, 2, 2},
        LayoutCase{"Text80WaitsInColumn81", [](Screen& s) { s.printText(k80); }, {k80}, 1, 81},
        LayoutCase{"RowEndInColumn81AddsNoRow", [](Screen& s) { s.printText(k80); s.writeByte('\n'); s.printText("z"); },
                   {k80, "z"}, 2, 2},
        LayoutCase{"FitRuleEndsRowFromColumn81", [](Screen& s) { s.printText(k80); s.printText("z"); },
                   {k80, "z"}, 2, 2},
        LayoutCase{"FitRuleRoomOfTenAtColumn71",
                   [](Screen& s) { s.printTab(71); s.printText("0123456789"); },
                   {Text(70, ' ') + "0123456789"}, 1, 81},
        LayoutCase{"FitRuleElevenAtColumn71EndsRow",
                   [](Screen& s) { s.printTab(71); s.printText("0123456789A"); },
                   {"", "0123456789A"}, 2, 12},
        LayoutCase{"FitRuleNeverEndsRowAtColumn1", [](Screen& s) { s.printText(k80 + k80 + "y"); },
                   {k80, k80, "y"}, 3, 2},
        LayoutCase{"FitRuleCountsNumberTrailingBlank",
                   [](Screen& s) { s.printTab(76); s.printNumber(1000); },
                   {"", " 1000"}, 2, 7},
        LayoutCase{"NumberZero", [](Screen& s) { s.printNumber(0); s.printText("|"); }, {" 0 |"}, 1, 5},
        LayoutCase{"NumberMinus32768", [](Screen& s) { s.printNumber(-32768); s.printText("|"); },
                   {"-32768 |"}, 1, 9},
        LayoutCase{"NumberBehindText", [](Screen& s) { s.printText("Lines left:"); s.printNumber(412); },
                   {"Lines left: 412"}, 1, 17},
        LayoutCase{"TabFromColumn23",
                   [](Screen& s) { s.printText(Text(22, 'a')); s.printTab(70); s.printText("|"); },
                   {Text(22, 'a') + Text(47, ' ') + "|"}, 1, 71},
        LayoutCase{"TabFromColumn75EndsRow",
                   [](Screen& s) { s.printText(Text(74, 'a')); s.printTab(70); s.printText("|"); },
                   {Text(74, 'a'), Text(69, ' ') + "|"}, 2, 71},
        LayoutCase{"TabOnTargetWritesNothing",
                   [](Screen& s) { s.printTab(5); s.printTab(5); s.printText("|"); }, {"    |"}, 1, 6},
        LayoutCase{"TabTargetIsModulo80", [](Screen& s) { s.printTab(84); s.printText("|"); }, {"   |"}, 1, 5},
        LayoutCase{"TabBelowOneIsColumn1", [](Screen& s) { s.printText("ab"); s.printTab(0); s.printText("|"); },
                   {"ab", "|"}, 2, 2},
        LayoutCase{"TabTo70WipesUpToColumn69",
                   [](Screen& s) {
                     s.printText(Text(75, 'p'));
                     s.moveToColumn(1);
                     s.printText("Number of lines:");
                     s.printNumber(7);
                     // The label and " 7 " take columns 1 to 19, so the tab writes blanks over
                     // columns 20 to 69. The p's in columns 70 to 75 are out of its reach and
                     // remain.
                     s.printTab(70);
                     s.printLine("");
                   },
                   {"Number of lines: 7" + Text(51, ' ') + "pppppp"}, 2, 1},
        LayoutCase{"CounterTenThenNine",
                   [](Screen& s) {
                     s.printText("Lines left:");
                     s.moveToColumn(12);
                     s.printNumber(10);
                     // " 10 " filled columns 12 to 15 and " 9 " fills 12 to 14. Its trailing blank
                     // wipes the old 0 in column 14, which is why a counter can lose one digit
                     // without leaving a trace.
                     s.moveToColumn(12);
                     s.printNumber(9);
                   },
                   {"Lines left: 9"}, 1, 15},
        LayoutCase{"TabByteToNextEighth", [](Screen& s) { s.printText("ab\tc"); }, {"ab      c"}, 1, 10},
        LayoutCase{"TabByteWritesAtLeastOneBlank", [](Screen& s) { s.printText("abcdefgh\tc"); },
                   {"abcdefgh        c"}, 1, 18},
        LayoutCase{"Byte8IsAGlyph", [](Screen& s) { s.printText("a\bb"); }, {"a\bb"}, 1, 4},
        LayoutCase{"Byte12ClearsWindow", [](Screen& s) { s.printLine("old"); s.printText("x\fy"); },
                   {"y"}, 1, 2},
        LayoutCase{"Byte11GoesHome", [](Screen& s) { s.printLine("abc"); s.printText("\vZ"); },
                   {"Zbc"}, 1, 2},
        LayoutCase{"Bytes28To31MoveCursor",
                   [](Screen& s) { s.printLine(""); s.printText("ab\x1d\x1d" "c\x1c" "d\x1e" "e\x1f\x1f" "f"); },
                   {"   e", "cbd", "    f"}, 3, 6},
        LayoutCase{"Byte29StopsAtColumn1", [](Screen& s) { s.printText("\x1d\x1dq"); }, {"q"}, 1, 2},
        LayoutCase{"Byte30StopsAtRow1", [](Screen& s) { s.printText("\x1eq"); }, {"q"}, 1, 2},
        LayoutCase{"Byte0IsABlank", [](Screen& s) { s.printText(Text("a\0b", 3)); }, {Text("a\0b", 3)}, 1, 4},
        LayoutCase{"MoveToColumnDoesNotWrite", [](Screen& s) { s.printText("abc"); s.moveToColumn(2); },
                   {"abc"}, 1, 2}),
    [](const ::testing::TestParamInfo<LayoutCase>& instance) { return instance.param.name; });

// Writes one line per row until the window has scrolled once more than fits.
void fillPastWindow(Screen& s) {
  for (int i = 1; i <= s.windowRows() + 1; ++i) s.printLine("line" + std::to_string(i));
}

TEST(Screen, ScrollingKeepsTheLastRowUntouched) {
  for (int rows : {25, 43}) {
    Screen s(rows);
    s.setColour(3);
    s.clearScreen();  // the last row's blanks now carry colour 3
    // Blanks look alike, so colours tell who wrote them: 3 is left from the clearing, 5 marks what
    // the scrolling brings in.
    s.setColour(5);
    fillPastWindow(s);
    EXPECT_EQ(s.rowText(1), "line3") << rows;
    EXPECT_EQ(s.rowText(rows - 2), "line" + std::to_string(rows)) << rows;
    EXPECT_EQ(s.rowText(rows - 1), "") << rows;
    EXPECT_EQ(s.cell(rows - 1, 1).colour, 5) << "the row coming in takes the colour";
    EXPECT_EQ(s.cell(rows, 1).colour, 3) << "the last row is never written";
    EXPECT_EQ(s.cursorRow(), rows - 1);
    EXPECT_EQ(s.scrolls(), 2u);
  }
}

TEST(Screen, Byte12SparesTheLastRowAndClearScreenDoesNot) {
  Screen s;
  s.setColour(3);
  s.clearScreen();
  s.setColour(6);
  s.printText("\f");
  // Row 24, the last of the window, was cleared again in colour 6, while row 25 still has the
  // blanks of the first clearScreen.
  EXPECT_EQ(s.cell(24, 80).colour, 6);
  EXPECT_EQ(s.cell(25, 80).colour, 3);
  s.clearScreen();
  EXPECT_EQ(s.cell(25, 80).colour, 6);
}

TEST(Screen, CharactersTakeTheCurrentColour) {
  Screen s;
  EXPECT_EQ(s.colour(), 7);
  s.printText("a");
  // Colour is stored with each cell as it is written, so this changes b and what follows, while a
  // keeps its 7.
  s.setColour(28);
  s.printText("b");
  EXPECT_EQ(s.cell(1, 1), (Cell{'a', 7}));
  EXPECT_EQ(s.cell(1, 2), (Cell{'b', 28}));
}

TEST(Screen, OutOfDomainCallsFailAndChangeNothing) {
  Screen s;
  s.setColour(9);
  s.printText("abc");
  // 81 is refused as a target although a full row can leave the cursor there.
  for (int c : {0, 81, -5}) EXPECT_THROW(s.moveToColumn(c), Failure) << c;
  for (int f : {-1, 32}) EXPECT_THROW(s.setColour(f), Failure) << f;
  // 30 lies between the two row counts used in these tests, 25 and 43; a number in between is not
  // rounded to either.
  EXPECT_THROW(s.setRows(30), Failure);
  // Everything still stands as before the refused calls: the cursor behind "abc", colour 9 and 25
  // rows.
  EXPECT_EQ(s.cursorColumn(), 4);
  EXPECT_EQ(s.colour(), 9);
  EXPECT_EQ(s.rows(), 25);
}

TEST(Screen, BeepWritesNothingAndIsCounted) {
  Screen s;
  s.printText("a\ab");
  // The bell byte takes no column, so b lands directly behind a.
  EXPECT_EQ(s.rowText(1), "ab");
  EXPECT_EQ(s.beeps(), 1u);
}

TEST(Screen, SwitchingRowsClearsAndHomes) {
  Screen s;
  s.printLine("abc");
  s.setRows(43);
  EXPECT_EQ(s.rows(), 43);
  EXPECT_EQ(s.windowRows(), 42);
  // No text is carried over into the new size, and the cursor, which printLine had left in row 2,
  // is back in row 1.
  EXPECT_EQ(s.rowText(1), "");
  EXPECT_EQ(s.cursorRow(), 1);
}

}  // namespace
}  // namespace tolvane
