/*
 * Checks how a Screen held in memory is turned into terminal bytes. A test prints to a Screen,
 * passes it to TerminalFrame::render and feeds the result to a VtScreen, whose rows, colours and
 * cursor are then compared with the Screen's cells. The frame remembers what it sent last and
 * sends differences, so the results of successive renders belong on the same VtScreen in order;
 * resize makes the next frame draw all rows again. Where rows scroll off between frames, an
 * observer on the Screen hands them to the frame.
 */
#include "console/terminal_frame.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/vt_screen.h"
#include "text/cp437.h"

namespace tolvane {
namespace {

using testing::VtScreen;

// What a terminal must show of screen row r from column left on, columns wide, as UTF-8.
std::string expectedRow(const Screen& s, int r, int left = 1, int columns = kScreenColumns) {
  // Trailing blanks are cut because VtScreen rows come without them. For a row of blanks alone
  // find_last_not_of gives npos, npos + 1 is 0, and the result is empty.
  std::string out;
  for (int c = left; c < left + columns; ++c) out += glyphUtf8(s.cell(r, c).glyph);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

void expectShows(const VtScreen& vt, const Screen& s, int rows, int top = 1, int left = 1,
                 int columns = 80) {
  for (int r = 1; r <= rows; ++r)
    EXPECT_EQ(vt.row(r), expectedRow(s, top + r - 1, left, columns)) << "row " << r;
  EXPECT_EQ(vt.strays(), 0);
}

Screen bannerScreen() {
  Screen s;
  s.setColour(10);
  s.clearScreen();
  s.setColour(11);
  s.printLine("Tolvane BASIC file conversion utility, version 2");
  s.setColour(12);
  s.printLine("NB: warning");
  s.setColour(10);
  s.printText("Lines left:");
  // The number is printed with a blank on either side: 11 columns of text and five for 412 leave
  // the cursor in column 17.
  s.printNumber(412);
  return s;
}

TEST(TerminalFrame, FirstFrameDrawsTheScreenInColour) {
  Screen s = bannerScreen();
  TerminalFrame frame;
  frame.resize(25, 80);
  VtScreen vt(25, 80);
  vt.feed("junk left by the shell\r\n");
  vt.feed(frame.render(s));
  expectShows(vt, s, 25);
  EXPECT_EQ(vt.foreground(1, 1), 96);
  EXPECT_EQ(vt.foreground(2, 1), 91);
  EXPECT_EQ(vt.foreground(3, 1), 92);
  EXPECT_EQ(vt.cursorRow(), 3);
  EXPECT_EQ(vt.cursorColumn(), 17);
  EXPECT_TRUE(vt.cursorShown());
}

TEST(TerminalFrame, LaterFramesSendOnlyWhatChanged) {
  Screen s = bannerScreen();
  TerminalFrame frame;
  frame.resize(25, 80);
  VtScreen vt(25, 80);
  vt.feed(frame.render(s));
  EXPECT_EQ(frame.render(s), "") << "nothing changed, nothing sent";
  // The 9 and its two blanks cover three of the five columns of 412, so the old 2 stays and the
  // row reads Lines left: 9 2.
  s.moveToColumn(12);
  s.printNumber(9);
  std::string update = frame.render(s);
  EXPECT_EQ(update.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(update.size(), 40u);
  vt.feed(update);
  expectShows(vt, s, 25);
  EXPECT_EQ(vt.row(3), "Lines left: 9 2");
  s.moveToColumn(1);
  EXPECT_EQ(frame.render(s), "\x1b[3;1H\x1b[?25h") << "a cursor move alone";
  frame.resize(25, 80);  // as after a resize or a continue
  std::string redraw = frame.render(s);
  EXPECT_EQ(redraw.find("\x1b[2J"), std::string::npos)
      << "drawn again row by row: a cleared terminal would keep its rows a second time";
  VtScreen fresh(25, 80);
  // A terminal full of # shows up a cell the redraw left out, even one that should be blank.
  fresh.feed(std::string(25 * 80, '#'));
  fresh.feed(redraw);
  expectShows(fresh, s, 25);
}

TEST(TerminalFrame, RowsScrolledOffStayInTheScrollbackOnceAndInOrder) {
  // A terminal as tall as the screen, and a taller one the screen first moves down; frames
  // after every row, now and then, and once at the end, as a busy run sends them.
  for (int terminalRows : {25, 40}) {
    for (int rowsAFrame : {1, 7, 1000}) {
      Screen s;
      TerminalFrame frame;
      frame.resize(terminalRows, 80);
      // Rows that leave the screen between two frames are no longer in it when render is called,
      // so the observer has to be in place before the first row is printed.
      ScrolledRowsToFrame feed(frame);
      s.setObserver(&feed);
      VtScreen vt(terminalRows, 80);
      vt.feed("shell\r\n");
      std::vector<std::string> rows;
      for (int i = 1; i <= 300; ++i) {
        s.setColour(9 + i % 4);
        rows.push_back("row " + std::to_string(i) + (i % 3 == 0 ? ", with more text" : ""));
        s.printLine(rows.back());
        if (i % rowsAFrame == 0) vt.feed(frame.render(s));
      }
      vt.feed(frame.render(s));
      vt.feed(frame.leavingSequence(s));
      std::vector<std::string> readBack = vt.readBack();
      while (!readBack.empty() && readBack.back().empty()) readBack.pop_back();
      EXPECT_EQ(readBack, rows) << terminalRows << " rows, a frame every " << rowsAFrame;
      EXPECT_EQ(vt.cursorRow(), terminalRows - 1) << "below the last row used";
      EXPECT_EQ(vt.strays(), 0);
    }
  }
}

TEST(TerminalFrame, RedrawAfterAResizeKeepsTheScreensLastRowOnTheTerminalsLast) {
  Screen s;
  TerminalFrame frame;
  frame.resize(25, 80);
  ScrolledRowsToFrame feed(frame);
  s.setObserver(&feed);
  for (int i = 1; i <= 40; ++i) s.printLine("row " + std::to_string(i));
  // The bytes are dropped, but the call matters: the rows scrolled off so far count as sent and do
  // not come again with the redraw below.
  frame.render(s);
  // The terminal grows by ten rows and shows ten rows of its scrollback above the screen.
  frame.resize(35, 80);
  VtScreen vt(35, 80);
  for (int r = 1; r <= 35; ++r) vt.feed("\x1b[" + std::to_string(r) + ";1Hstale");
  vt.feed(frame.render(s));
  EXPECT_EQ(vt.row(10), "stale") << "the rows above the screen are left alone";
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(vt.row(10 + r), "row " + std::to_string(17 + r));
  EXPECT_EQ(vt.row(34), "");
  EXPECT_EQ(vt.row(35), "");
  EXPECT_EQ(vt.cursorRow(), 34);
  s.printLine("row 41");
  vt.feed(frame.render(s));
  EXPECT_EQ(vt.scrollback().size(), 1u) << "scrolled as the terminal";
  EXPECT_EQ(vt.row(33), "row 41");
}

TEST(TerminalFrame, WithoutColoursCellsShowInTheTerminalsOwn) {
  Screen s = bannerScreen();
  s.setColour(28);
  s.printText("blinks");
  TerminalFrame frame;
  frame.useColours(false);
  std::string bytes = frame.render(s);
  VtScreen vt(25, 80);
  vt.feed(bytes);
  expectShows(vt, s, 25);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(vt.foreground(r, 1), 0) << r;
  EXPECT_TRUE(vt.blinks(3, 17));
  EXPECT_EQ(vt.foreground(3, 17), 0);
  // Finds the end of each control sequence by its final letter and checks those ending in m, which
  // set attributes. The list has to hold the final letters that render uses, or a sequence would
  // be cut at the wrong place.
  for (size_t at = 0; (at = bytes.find("\x1b[", at)) != std::string::npos; ++at) {
    size_t end = bytes.find_first_of("HJKlhmq", at + 2);
    if (bytes[end] != 'm') continue;
    std::string sgr = bytes.substr(at, end + 1 - at);
    EXPECT_TRUE(sgr == "\x1b[0m" || sgr == "\x1b[0;5m") << "no colour code: " << sgr.substr(1);
  }
}

TEST(TerminalFrame, PcColoursMapToSgrCodes) {
  // PC colours have blue in bit 0 and red in bit 2, SGR codes the other way round: 1 becomes 34
  // and 4 becomes 31. Adding 8 brightens, so 9 is 94; adding 16 blinks, so 28, which is 16 + 12,
  // is 91 with attribute 5.
  const int codes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  Screen s;
  for (int colour = 0; colour < 32; ++colour) {
    s.setColour(colour);
    s.printText("#");
  }
  TerminalFrame frame;
  VtScreen vt(25, 80);
  vt.feed(frame.render(s));
  for (int colour = 0; colour < 32; ++colour) {
    EXPECT_EQ(vt.foreground(1, colour + 1), codes[colour % 16]) << colour;
    EXPECT_EQ(vt.blinks(1, colour + 1), colour >= 16) << colour;
  }
  EXPECT_EQ(colourSequence(9), "\x1b[0;94m");
  EXPECT_EQ(colourSequence(28), "\x1b[0;91;5m");
}

TEST(TerminalFrame, EveryByteReachesTheTerminalAsItsGlyph) {
  Screen s;
  // writeGlyph puts control bytes into cells as characters, where printText would act on some of
  // them.
  for (int b = 0; b < 256; ++b) s.writeGlyph(static_cast<unsigned char>(b));
  TerminalFrame frame;
  std::string bytes = frame.render(s);
  VtScreen vt(25, 80);
  vt.feed(bytes);
  expectShows(vt, s, 25);
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b)
      EXPECT_EQ(bytes[i + 1], '[') << "only control sequences start with ESC";
    else
      EXPECT_GE(b, 0x20) << "no raw control byte at " << i;
  }
}

TEST(TerminalFrame, PendingWrapShowsTheCursorOnColumn80) {
  Screen s;
  // 80 characters fill row 1 without moving the cursor to row 2; the wrap waits for the next
  // character.
  s.printText(Text(80, 'x'));
  TerminalFrame frame;
  VtScreen vt(25, 80);
  vt.feed(frame.render(s));
  EXPECT_EQ(vt.cursorRow(), 1);
  EXPECT_EQ(vt.cursorColumn(), 80);
}

TEST(TerminalFrame, SmallTerminalShowsThePartAroundTheCursor) {
  Screen s;
  for (int i = 1; i <= 23; ++i) s.printLine("line " + std::to_string(i));
  s.printText("Enter name of input file: [*.BAS]  ");
  s.printText(Text(30, 'n'));  // the cursor at column 66
  TerminalFrame frame;
  frame.resize(10, 40);
  VtScreen vt(10, 40);
  vt.feed(frame.render(s));
  // The cursor is at row 24, column 66, so the ten rows and 40 columns that end there are rows 15
  // to 24 and columns 27 to 66.
  expectShows(vt, s, 10, 15, 27, 40);
  EXPECT_EQ(vt.cursorRow(), 10);
  EXPECT_EQ(vt.cursorColumn(), 40);
  // Going left shows the columns up to the cursor: from column 40 on, the start of the row.
  s.moveToColumn(50);
  vt.feed(frame.render(s));
  expectShows(vt, s, 10, 15, 11, 40);
  // Column 36 lies within the first 40, so the left edge goes back to 1 and no further.
  s.moveToColumn(36);
  vt.feed(frame.render(s));
  expectShows(vt, s, 10, 15, 1, 40);
  EXPECT_EQ(vt.cursorColumn(), 36);
  s.moveToColumn(66);
  vt.feed(frame.render(s));
  expectShows(vt, s, 10, 15, 27, 40);
  // The cursor going back to column 1 brings the left edge back.
  s.printLine("");
  vt.feed(frame.render(s));
  expectShows(vt, s, 10, 15, 1, 40);
}

TEST(TerminalFrame, LeavesTheCursorBelowTheLastRowUsed) {
  const struct {
    const char* name;
    int terminalRows;
    std::function<void(Screen&)> act;
    int row;
  } cases[] = {
      {"behind an ended row", 25,
       [](Screen& s) {
         s.printLine("a");
         s.printLine("");
       },
       3},
      {"behind a part row", 25,
       [](Screen& s) {
         s.printLine("a");
         s.printText("b");
       },
       3},
      {"below text under a cursor sent home", 25,
       [](Screen& s) {
         // Each CR ends a row: a stands on row 1, two empty rows follow and b is on row 4. The \v
         // sends the cursor home, yet the row to leave on is counted from the text, which gives 5.
         s.printLine("a\r\r\rb");
         s.printText("\v");
       },
       5},
      {"a full window", 25,
       [](Screen& s) {
         for (int i = 0; i < 30; ++i) s.printLine("x");
       },
       24},
  };
  for (const auto& c : cases) {
    Screen s;
    c.act(s);
    TerminalFrame frame;
    frame.resize(c.terminalRows, 80);
    VtScreen vt(c.terminalRows, 80);
    vt.feed(frame.render(s));
    vt.feed(frame.leavingSequence(s));
    EXPECT_EQ(vt.cursorRow(), c.row) << c.name;
    EXPECT_EQ(vt.cursorColumn(), 1) << c.name;
    expectShows(vt, s, c.terminalRows);
  }
}

TEST(TerminalFrame, LeavingBelowASmallTerminalScrollsIt) {
  Screen s;
  for (int i = 1; i <= 12; ++i) s.printLine("line " + std::to_string(i));
  s.printText("last");
  TerminalFrame frame;
  frame.resize(13, 80);
  VtScreen vt(13, 80);
  vt.feed(frame.render(s));
  // The text uses all 13 terminal rows, so there is no row below it until the terminal scrolls by
  // one, which moves the last text to row 12.
  vt.feed(frame.leavingSequence(s));
  EXPECT_EQ(vt.row(12), "last");
  EXPECT_EQ(vt.row(13), "");
  EXPECT_EQ(vt.cursorRow(), 13);
}

}  // namespace
}  // namespace tolvane
