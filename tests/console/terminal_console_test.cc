/*
 * Runs the built program from outside, on a pseudo-terminal, behind pipes or inside tmux, and
 * checks its prompts, line editing, breaks, stops, pauses and screen rows. A pseudo-terminal test
 * types bytes, waits until the output so far meets a condition, collects the exit status and then
 * replays the output into a VtScreen to read rows, colours and cursor. Waiting for a prompt before
 * typing matters, because the terminal's modes change when the prompt's editor takes over. Piped
 * runs often supply the expected text, which holds terminal and transcript to the same rows. The
 * tests that need tmux skip themselves where it is not installed.
 */
#include "console/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "console/pty_screen.h"
#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/tmux_session.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

using testing::PtyRun;
using testing::rowStarting;
using testing::shownBy;
using testing::TempDir;
using testing::TmuxSession;
using testing::VtScreen;
using testing::waitForRow;
using testing::waitForScreen;

const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";
// Both prompts are 35 characters long, so an answer starts in column 36 at either of them.
const char kInputPrompt[] = "Enter name of input file: [*.BAS]  ";
const char kOutputPrompt[] = "Enter name of output file: [*.BAS] ";

TEST(TerminalConsole, EditingKeysAtThePromptsGiveTheAnswersUsed) {
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  PtyRun run(dir.path(), {});
  ASSERT_TRUE(waitForRow(run, kInputPrompt));
  // PXROG, three to the left, Backspace: PROG; then TAB-free editing by word and in insert mode.
  run.type("PXROG\x1b[D\x1b[D\x1b[D\x7f\x1b[F\r");
  ASSERT_TRUE(waitForRow(run, kOutputPrompt));
  // Escape drops old.bas. Ctrl+Left goes back to the X, Ctrl+End erases from there and Backspace
  // takes the blank, which leaves NEW. Home, Insert and RE give RENEW; Ctrl+Right goes behind the
  // word, Left onto the W, Delete removes it and the typed W puts it back. A key that went wrong
  // would show as another file name.
  run.type("old.bas\x1bNEW XYZ\x1b[1;5D\x1b[1;5F\x7f\x1b[H\x1b[2~RE\x1b[1;5C\x1b[D\x1b[3~W\r");
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(dir.exists("RENEW.BAS")) << ::testing::PrintToString(dir.entries());
  // The same conversion with the names as arguments supplies the file to compare with, so no
  // expected bytes are spelled out here.
  TempDir plain;
  plain.write("PROG.BAS", kProgram);
  testing::runBinary(plain.path(), {"PROG.BAS", "RENEW.BAS"});
  EXPECT_EQ(dir.read("RENEW.BAS"), plain.read("RENEW.BAS"))
      << "the same as with the names on the command line";
  VtScreen vt = shownBy(run);
  EXPECT_EQ(vt.strays(), 0);
  EXPECT_NE(rowStarting(vt, std::string(kInputPrompt) + "PROG"), 0);
  // rowStarting counts rows from 1 and gives 0 when no row matches, hence the check before the row
  // is read.
  int output = rowStarting(vt, kOutputPrompt);
  ASSERT_NE(output, 0);
  EXPECT_EQ(vt.row(output), std::string(kOutputPrompt) + "RENEW");
  EXPECT_NE(rowStarting(vt, "          Processing finished OK!"), 0);
}

TEST(TerminalConsole, CommaAsksAgainAfterRedoFromStart) {
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  PtyRun run(dir.path(), {});
  ASSERT_TRUE(waitForRow(run, kInputPrompt));
  run.type("a,b\r");
  ASSERT_TRUE(waitForRow(run, "Redo from start"));
  // Four rows must follow one another: the refused answer, an empty row, the message and the
  // prompt with the cursor on it. The prompt is compared by its first 33 characters, since a row
  // reads back without its trailing blanks.
  ASSERT_TRUE(waitForScreen(run, [](const VtScreen& vt) {
    int first = rowStarting(vt, std::string(kInputPrompt) + "a,b");
    return first != 0 && vt.row(first + 1).empty() && vt.row(first + 2) == "Redo from start" &&
           vt.row(first + 3) == std::string(kInputPrompt).substr(0, 33) &&
           first + 3 == vt.cursorRow();
  })) << shownBy(run).row(8);
  // The quotes are no part of the name, so PROG.BAS is opened. OUT is typed ahead, without waiting
  // for the second prompt, and must still reach it.
  run.type("\"PROG.BAS\"\rOUT\r");
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(dir.exists("OUT.BAS"));
}

TEST(TerminalConsole, CtrlCAtAPromptBreaksAndGivesTheTerminalBack) {
  TempDir dir;
  PtyRun run(dir.path(), {});
  const termios& before = run.initialModes();
  ASSERT_TRUE(waitForRow(run, kInputPrompt));
  EXPECT_FALSE(testing::sameModes(before, run.modes())) << "raw keys at the prompt";
  run.type("PR\x03");
  // 130 is 128 plus 2, the number of SIGINT: the status a shell reports for a program ended by
  // Ctrl+C.
  EXPECT_EQ(run.wait(), 130);
  VtScreen vt = shownBy(run);
  int prompt = rowStarting(vt, std::string(kInputPrompt) + "PR");
  ASSERT_NE(prompt, 0);
  EXPECT_EQ(vt.row(prompt + 1), "*Break*");
  // Standard error tells of it on the row below, once the terminal is given back.
  EXPECT_EQ(vt.row(prompt + 2), "tolvane: *Break*");
  EXPECT_EQ(vt.cursorRow(), prompt + 3);
  EXPECT_TRUE(testing::sameModes(before, run.modes()));
  EXPECT_TRUE(dir.entries().empty());

  // Behind piped output the terminal's own line editing takes the answer; Ctrl+C breaks the
  // same way, and the transcript shows it.
  PtyRun::Options options;
  options.outputFile = dir.file("log");
  PtyRun piped(dir.path(), {}, options);
  // Both conditions are needed: the log shows that the prompt is out, and the sleep in read shows
  // that the run has got as far as waiting for the answer. The log ends without the prompt's two
  // trailing blanks.
  ASSERT_TRUE(piped.waitUntil([&](const std::string&) {
    return testing::sleepsInRead(piped.pid()) && dir.read("log").ends_with("[*.BAS]");
  }));
  piped.type("PR\x03");
  EXPECT_EQ(piped.wait(), 130);
  EXPECT_TRUE(dir.read("log").ends_with("Enter name of input file: [*.BAS]\n*Break*\n"))
      << dir.read("log");
  // Standard error still goes to the terminal, whose output processing turns the newline into CR
  // LF.
  EXPECT_NE(piped.output().find("tolvane: *Break*\r\n"), std::string::npos) << piped.output();
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"log"});
}

TEST(TerminalConsole, StopGivesTheTerminalBackAndContinueRedrawsTheAnswer) {
  // A stop signal from outside, and Ctrl+Z typed at the prompt, where it is a key of the editor.
  for (bool typed : {false, true}) {
    TempDir dir;
    dir.write("PROG.BAS", kProgram);
    PtyRun run(PtyRun::AsJob{}, dir.path(), {});
    const termios& before = run.initialModes();
    ASSERT_TRUE(waitForRow(run, kInputPrompt));
    run.type("PR");
    ASSERT_TRUE(waitForRow(run, std::string(kInputPrompt) + "PR"));
    // The search below starts at this offset, so a cursor sequence sent earlier cannot be taken
    // for the one sent on stopping.
    size_t beforeStop = run.output().size();
    if (typed)
      run.type("\x1a");
    else
      kill(run.pid(), SIGTSTP);
    ASSERT_TRUE(run.waitForStop()) << typed;
    termios stopped = run.modes();
    EXPECT_TRUE(testing::sameModes(before, stopped))
        << "the modes it had while it is stopped: lflag " << std::hex << before.c_lflag << " "
        << stopped.c_lflag << " iflag " << before.c_iflag << " " << stopped.c_iflag;
    ASSERT_TRUE(run.waitUntil([&](const std::string& out) {
      return out.find("\x1b[0 q", beforeStop) != std::string::npos;
    })) << "the terminal's own cursor while stopped";
    size_t seen = run.output().size();
    kill(run.pid(), SIGCONT);
    ASSERT_TRUE(run.waitUntil([&](const std::string& out) {
      return out.find("\x1b[2K", seen) != std::string::npos;
    })) << "redrawn on continue, in place";
    // An empty screen is fed just the bytes sent after the stop, so the prompt and PR show on it
    // because the redraw sent them again, not because they were drawn before.
    VtScreen redrawn(25, 80);
    redrawn.feed(run.output().substr(seen));
    EXPECT_NE(rowStarting(redrawn, std::string(kInputPrompt) + "PR"), 0) << "with the answer";
    EXPECT_EQ(redrawn.cursorShape(), 3) << "and the editor's cursor";
    EXPECT_FALSE(testing::sameModes(before, run.modes())) << "raw keys again";
    // OG completes the PR typed before the stop. Had that been lost, the name would be OG, which
    // does not exist in this directory.
    run.type("OG\rOUT\r");
    EXPECT_EQ(run.wait(), 0);
    EXPECT_TRUE(dir.exists("OUT.BAS")) << "the answer typed before the stop is kept";
    EXPECT_EQ(shownBy(run).bells(), 0) << "Ctrl+Z is no key without use";
    EXPECT_TRUE(testing::sameModes(before, run.modes()));
  }
}

// The shape numbers are those of the cursor style sequence: 1 a blinking block, 3 a blinking
// underline, 0 the terminal's default. A run that ended without sending 0 would leave its own
// cursor to the shell.
TEST(TerminalConsole, CursorShowsTheEditorsModeAndTheTerminalsOwnAtEveryEnd) {
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  {
    PtyRun run(dir.path(), {});
    ASSERT_TRUE(waitForRow(run, kInputPrompt));
    auto shape = [](int n) { return [n](const VtScreen& vt) { return vt.cursorShape() == n; }; };
    ASSERT_TRUE(waitForScreen(run, shape(3))) << "an underline in overwrite mode";
    run.type("\x1b[2~");
    ASSERT_TRUE(waitForScreen(run, shape(1))) << "a block in insert mode";
    run.type("PROG\r");
    ASSERT_TRUE(waitForRow(run, kOutputPrompt));
    run.type("\x03");
    EXPECT_EQ(run.wait(), 130);
    EXPECT_EQ(shownBy(run).cursorShape(), 0) << "after a break";
  }
  // One run converts and the other misses its input file. Both get their names as arguments, so no
  // prompt takes part, and the cursor left behind counts here rather than the status.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"PROG", "OUT"}, {"MISSING", "OUT"}}) {
    PtyRun run(dir.path(), args);
    EXPECT_NE(run.wait(), -1);
    EXPECT_EQ(shownBy(run).cursorShape(), 0) << args[0];
  }
}

TEST(TerminalConsole, CharacterWithoutAGlyphBeeps) {
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  PtyRun run(dir.path(), {});
  ASSERT_TRUE(waitForRow(run, kInputPrompt));
  run.type("P\xE2\x82\xAC");  // the euro sign: code page 437 has no glyph for it
  // Waiting for the bell before typing on ties it to the euro sign; the final count of one shows
  // that no later key beeped.
  ASSERT_TRUE(run.waitUntil([](const std::string& out) {
    return out.find('\a') != std::string::npos;
  })) << "a beep";
  run.type("ROG\rOUT\r");
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(dir.exists("OUT.BAS")) << "the character is not part of the answer";
  EXPECT_EQ(shownBy(run).bells(), 1);
}

TEST(TerminalConsole, NarrowTerminalShowsTheStartOfThePromptAgainOnHome) {
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  PtyRun run(dir.path(), {}, 25, 40);
  auto shows = [&](const std::function<bool(const VtScreen&)>& holds) {
    return waitForScreen(run, holds, 25, 40);
  };
  ASSERT_TRUE(shows([](const VtScreen& vt) { return rowStarting(vt, "Enter name of") != 0; }));
  run.type("PROG" + std::string(16, 'x'));  // the cursor in column 56
  // With the cursor in column 56, a terminal of 40 columns shows columns 17 to 56: the start of
  // the prompt is out of sight and the cursor stands at the right edge.
  ASSERT_TRUE(shows([](const VtScreen& vt) {
    return rowStarting(vt, "Enter name of") == 0 && vt.cursorColumn() == 40;
  })) << "the columns up to the cursor's";
  run.type("\x1b[H");
  // The 35 columns of the prompt and the first five of the answer fill the 40 columns, so PROG is
  // visible and the cursor stands on its P.
  ASSERT_TRUE(shows([](const VtScreen& vt) {
    int row = rowStarting(vt, "Enter name of input file: [*.BAS]  PROG");
    return row != 0 && vt.cursorRow() == row && vt.cursorColumn() == 36;
  })) << "Home shows the start of the prompt again";
  run.type("\x1b[F" + std::string(16, '\x7f') + "\rOUT\r");  // End, and the x go
  EXPECT_EQ(run.wait(), 0);
  EXPECT_TRUE(dir.exists("OUT.BAS"));
}

// A program whose Pass 3 in display mode runs long enough to be caught at it.
std::string longProgram(int lines, size_t remark) {
  std::string program;
  for (int n = 1; n <= lines; ++n)
    program += std::to_string(n) + " PRINT " + std::to_string(n) + " ' " +
               std::string(remark, 'r') + "\r\n";
  return program;
}

TEST(TerminalConsole, BreakDuringAPassEndsTheRowAndShowsBreakInTheCurrentColour) {
  TempDir dir;
  dir.write("PROG.BAS", longProgram(50, 10));
  // An output file from before: the break must leave its content as it is.
  dir.write("OUT.BAS", "older\r\n");
  PtyRun::Options options;
  options.pipedInput = " ";  // the space bar: the run pauses after its first line
  options.holdPipedInput = true;
  PtyRun run(dir.path(), {"PROG", "OUT", "/D"}, options);
  // The count is of lines still to do: 50 less the first gives 49.
  ASSERT_TRUE(waitForScreen(run, [](const VtScreen& vt) {
    return rowStarting(vt, "            49") != 0;
  })) << "paused behind the count of its first line";
  kill(run.pid(), SIGINT);  // as Ctrl+C; typed, the terminal in its own modes would echo "^C"
  EXPECT_EQ(run.wait(), 130);
  VtScreen vt = shownBy(run);
  int row = rowStarting(vt, "*Break*");
  ASSERT_NE(row, 0) << "on a row of its own";
  EXPECT_EQ(vt.row(row), "*Break*");
  EXPECT_EQ(vt.row(row - 1), "            49") << "the row in hand, ended";
  EXPECT_EQ(vt.foreground(row, 1), 92) << "in the colour of the counter, the current one";
  EXPECT_EQ(vt.row(row + 1), "tolvane: *Break*");
  EXPECT_EQ(vt.cursorRow(), row + 2);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OUT.BAS", "PROG.BAS"}))
      << "no temporary file left";
  EXPECT_EQ(dir.read("OUT.BAS"), "older\r\n");
}

TEST(TerminalConsole, KeyboardPausesDisplayModeBehindPipedOutput) {
  TempDir dir;
  dir.write("PROG.BAS", longProgram(300, 3000));
  // The output is a pipe read only when the test wants: a run that has filled it (its echo is
  // far more than a pipe holds) waits, so it cannot end before the space comes, however fast.
  ASSERT_EQ(mkfifo(dir.file("log").c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, and the run is not started until later.
  // The flag also makes read return -1 on an empty pipe instead of blocking, which ends the loop
  // in drain.
  int logFd = open(dir.file("log").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(logFd, 0);
  std::string log;
  bool logEnded = false;
  auto drain = [&] {
    char buffer[65536];
    ssize_t got;
    while ((got = read(logFd, buffer, sizeof buffer)) > 0)
      log.append(buffer, static_cast<size_t>(got));
    // A read of 0 means that no writer has the pipe open. That would also be so before the run
    // opens it, so drain is first used after the run has taken the keyboard.
    logEnded = got == 0;
  };
  PtyRun::Options options;
  options.outputFile = dir.file("log");
  PtyRun run(dir.path(), {"PROG", "OUT", "/D"}, options);
  const termios& before = run.initialModes();
  // Tries the condition up to 3000 times and once more at the end. The wait between tries has a
  // predicate that never holds, so it serves as a short pause.
  auto pollFor = [&](const std::function<bool()>& holds, bool draining) {
    for (int i = 0; i < 3000 && !holds(); ++i) {
      if (draining) drain();
      run.waitUntil([](const std::string&) { return false; }, 10);
    }
    return holds();
  };
  // The keyboard is taken at Pass 3's first line; a space typed before it would be echoed.
  ASSERT_TRUE(pollFor([&] { return !testing::sameModes(before, run.modes()); }, false));
  // The wait above left the pipe unread, which holds the run up in its output. The next one drains
  // it, so that the run can move on to where it looks at the keyboard and finds the space.
  run.type(" ");
  // Paused: the run sleeps waiting for the next key (a pass only looks, it never waits).
  ASSERT_TRUE(pollFor([&] { return testing::sleepsInTimedPoll(run.pid()); }, true))
      << "the space paused the run";
  drain();
  size_t size = log.size();
  EXPECT_EQ(log.find("Processing finished OK!"), std::string::npos);
  run.waitUntil([](const std::string&) { return false; }, 300);
  drain();
  EXPECT_EQ(log.size(), size) << "still paused";
  termios paused = run.modes();
  // With ICANON and ECHO off, keys arrive one by one and are not echoed; with ISIG on, the
  // terminal still turns Ctrl+C into SIGINT.
  EXPECT_EQ(paused.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(paused.c_lflag & ISIG, 0u) << "Ctrl+C still breaks";
  run.type("x ");
  // Draining goes on until the writer has closed the pipe; otherwise the run would block on a full
  // pipe and never end.
  ASSERT_TRUE(pollFor([&] { return logEnded; }, true));
  close(logFd);
  EXPECT_EQ(run.wait(), 0);
  EXPECT_NE(log.find("Processing finished OK!"), std::string::npos);
  EXPECT_EQ(run.output(), "") << "nothing echoed, nothing drawn on the terminal";
  EXPECT_TRUE(testing::sameModes(before, run.modes()));
}

TEST(TerminalConsole, BytesOfALineReachTheTerminalOnlyAsGlyphs) {
  TempDir dir;
  // The literal is split because a hex escape takes all the hex digits that follow: joined up, the
  // B would become part of the number before it. 0x1b starts escape sequences and 0x9b is the
  // one-byte form of ESC [, so either one sent raw could act on the terminal.
  dir.write("PROG.BAS",
            "10 REM A\x1b"
            "B\x9b"
            "C\x07\r\n");
  PtyRun run(dir.path(), {"PROG.BAS", "OUT.BAS", "/D"});
  EXPECT_EQ(run.wait(), 0);
  const std::string& out = run.output();
  EXPECT_NE(out.find("A\xE2\x86\x90"
                     "B\xC2\xA2"
                     "C"),
            std::string::npos)
      << "the echo shows \xE2\x86\x90 and \xC2\xA2";
  EXPECT_EQ(out.find("A\x1b"), std::string::npos);
  EXPECT_EQ(out.find("B\x9b"), std::string::npos);
  VtScreen vt = shownBy(run);
  EXPECT_EQ(vt.strays(), 0) << "no byte the terminal would take raw";
  EXPECT_EQ(vt.bells(), 2) << "byte 7 of the line beeps, in the echo and in the output line";
}

TEST(TerminalConsole, PipedAnswersAreShownAsIfTyped) {
  const struct {
    // Blanks in front of the first answer are shown but are not part of the name opened. A line
    // may end in CR LF or in LF. OUT gets the extension .BAS, the lower-case name gets .bas.
    std::string input, inputShown, outputShown, file;
  } cases[] = {
      {"  PROG\r\nOUT\n", "  PROG", "OUT", "OUT.BAS"},
      {"PROG\nn\xC3\xA9w\n", "PROG", "n\xC3\xA9w", "n\xC3\xA9w.bas"},  // UTF-8: the characters
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("PROG.BAS", kProgram);
    PtyRun run(dir.path(), {}, 25, 80, c.input);
    EXPECT_EQ(run.wait(), 0);
    EXPECT_TRUE(dir.exists(c.file)) << ::testing::PrintToString(dir.entries());
    VtScreen vt = shownBy(run);
    EXPECT_NE(rowStarting(vt, std::string(kInputPrompt) + c.inputShown), 0) << c.input;
    EXPECT_NE(rowStarting(vt, std::string(kOutputPrompt) + c.outputShown), 0) << c.input;
    // And with the transcript into a pipe.
    TempDir piped;
    piped.write("PROG.BAS", kProgram);
    // With pipes on both sides no terminal echoes the answer, so the program has to write it and
    // its newline into the transcript itself.
    std::string out = testing::runBinary(piped.path(), {}, c.input).output;
    EXPECT_NE(out.find(std::string(kOutputPrompt) + c.outputShown + "\n"), std::string::npos)
        << out;
    EXPECT_TRUE(piped.exists(c.file)) << ::testing::PrintToString(piped.entries());
  }
}

// A program whose Pass 2 reports each of its lines: two rows a report.
std::string undefinedReferences(int count, const std::string& lastRemark = "") {
  // undefinedReferences(2) gives 10 GOTO 5001 and 20 GOTO 5002. The 40 lines used by the tests are
  // numbered up to 400, so none of the targets exists. lastRemark goes behind the last line alone.
  std::string program;
  for (int n = 1; n <= count; ++n)
    program += std::to_string(n * 10) + " GOTO " + std::to_string(5000 + n) +
               (n == count ? lastRemark : "") + "\r\n";
  return program;
}

TEST(TerminalConsole, FortyThreeRowsOnlyOnATerminalThatHasThem) {
  // Reports scroll the screen down to the terminal's last row; then a form feed in the last
  // report clears the window, and the count behind it stands on the window's third row: where
  // it shows tells the screen's height.
  const struct {
    // Three things together give 43 rows: the option, enough terminal rows and 80 columns. The
    // other cases each miss one of them: 42 rows, 79 columns, no option.
    int rows, columns;
    const char* option;
    bool tall;
  } cases[] = {
      {50, 80, "/D", true}, {42, 80, "/D", false}, {50, 79, "/D", false}, {50, 80, "", false}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("PROG.BAS", undefinedReferences(40, " '\f"));
    std::vector<std::string> args{"PROG.BAS", "OUT.BAS"};
    if (*c.option) args.push_back(c.option);
    PtyRun run(dir.path(), args, c.rows, c.columns);
    EXPECT_EQ(run.wait(), 1);
    VtScreen vt = shownBy(run, c.rows, c.columns);
    int screenRows = c.tall ? 43 : 25;
    // The screen sits at the foot of the terminal, so its third row is found at 50 - 43 + 3 = 10
    // when it is tall, at 50 - 25 + 3 = 28 when it is not, and at 42 - 25 + 3 = 20 on the shorter
    // terminal.
    EXPECT_EQ(rowStarting(vt, " 40 error(s) found", c.rows), c.rows - screenRows + 3)
        << c.rows << "x" << c.columns << " " << c.option;
  }
}

// The lines of a run of the binary whose output is no terminal: row by row what a terminal
// must show for the same run.
std::vector<std::string> transcriptOf(const std::vector<std::string>& args,
                                      const std::string& input = "") {
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  std::vector<std::string> lines;
  std::string out = testing::runBinary(dir.path(), args, input).output;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  return lines;
}

// What a terminal was sent, its line ends as a pipe has them.
std::string asPiped(std::string out) {
  // A terminal's output processing sends CR LF for LF; taking the CR out again lets the output be
  // compared with that of a piped run.
  for (size_t at; (at = out.find("\r\n")) != std::string::npos;) out.replace(at, 2, "\n");
  return out;
}

TEST(TerminalConsole, TerminalThatCannotMoveItsCursorGetsThePlainTranscript) {
  for (std::string term : {"TERM=dumb", "TERM", "TERM="}) {
    TempDir dir;
    dir.write("PROG.BAS", kProgram);
    PtyRun::Options options;
    options.environment = {term};
    {
      PtyRun run(dir.path(), {"PROG.BAS", "OUT.BAS"}, options);
      EXPECT_EQ(run.wait(), 0) << term;
      EXPECT_EQ(asPiped(run.output()),
                testing::runBinary(dir.path(), {"PROG.BAS", "OUT.BAS"}).output)
          << term;
      EXPECT_EQ(run.output().find('\x1b'), std::string::npos) << term;
    }
    // Answers typed there: the terminal's own line editing and echo, behind the prompt.
    PtyRun run(dir.path(), {}, options);
    ASSERT_TRUE(run.waitForText("[*.BAS]  ")) << term;
    // The terminal is in its own line mode here: it takes the typed CR as a newline and echoes the
    // answer. That echo stands where a piped run writes the answer itself, so the two outputs can
    // be equal.
    run.type("PROG\r");
    ASSERT_TRUE(run.waitForText("output file: [*.BAS] ")) << term;
    run.type("NEW\r");
    EXPECT_EQ(run.wait(), 0) << term;
    EXPECT_TRUE(dir.exists("NEW.BAS")) << term;
    EXPECT_EQ(asPiped(run.output()), testing::runBinary(dir.path(), {}, "PROG\nNEW\n").output)
        << term;
  }
}

TEST(TerminalConsole, NoColourDrawsTheSameRowsInTheTerminalsOwn) {
  const struct {
    const char* noColour;
    // A value that is not empty turns colours off, even the word no; an empty one counts as not
    // set.
    bool coloured;
  } cases[] = {{"NO_COLOR=1", false}, {"NO_COLOR=no", false}, {"NO_COLOR=", true}};
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  PtyRun coloured(dir.path(), {"PROG.BAS", "OUT.BAS"});
  ASSERT_EQ(coloured.wait(), 0);
  VtScreen expected = shownBy(coloured);
  for (const auto& c : cases) {
    PtyRun::Options options;
    options.environment = {c.noColour};
    PtyRun run(dir.path(), {"PROG.BAS", "OUT.BAS"}, options);
    EXPECT_EQ(run.wait(), 0);
    VtScreen vt = shownBy(run);
    for (int r = 1; r <= 25; ++r) {
      EXPECT_EQ(vt.row(r), expected.row(r)) << c.noColour << " row " << r;
      if (!vt.row(r).empty()) {
        EXPECT_EQ(vt.foreground(r, 1), c.coloured ? expected.foreground(r, 1) : 0)
            << c.noColour << " row " << r;
      }
    }
    EXPECT_EQ(vt.cursorRow(), expected.cursorRow()) << c.noColour;
    EXPECT_EQ(vt.strays(), 0) << c.noColour;
  }
}

// The binary run in a real 80 x 25 terminal, its exit status shown on the row where it left
// the cursor.
std::string inTmux(const std::string& args) {
  // NO_COLOR is taken out of the environment so that a tester's own setting cannot remove the
  // colours checked later. The sleep keeps the session open after the run; tmux would otherwise
  // close it together with its command and leave no rows to capture.
  return "env -u NO_COLOR " + testing::shellQuoted(TOLVANE_BINARY) + " " + args +
         "; echo \"[exit $?]\"; sleep 60";
}

bool showsExit(const std::vector<std::string>& rows) {
  for (const auto& row : rows)
    if (row.rfind("[exit ", 0) == 0) return true;
  return false;
}

TEST(TerminalConsole, RealTerminalShowsTheRowsOfTheRun) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  std::vector<std::string> lines = transcriptOf({"PROG.BAS", "OUT.BAS"});
  ASSERT_EQ(lines.size(), 21u);
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  TmuxSession tmux(dir.path(), inTmux("PROG.BAS OUT.BAS"), 80, 25);
  ASSERT_TRUE(tmux.waitUntil(showsExit));
  std::vector<std::string> rows = tmux.capture();
  // The 21 rows of the transcript and the exit row below them. Indexes count from 0, so rows[8] is
  // the ninth row.
  ASSERT_GE(rows.size(), 22u);
  for (size_t r = 0; r < lines.size(); ++r) EXPECT_EQ(rows[r], lines[r]) << "row " << r + 1;
  EXPECT_EQ(rows[0], "Tolvane BASIC file conversion utility, version 2");
  EXPECT_EQ(rows[8], "Pass 1 -- Scanning line numbers");
  EXPECT_EQ(rows[12], "Pass 2 -- Checking usage of line numbers");
  EXPECT_EQ(rows[13], "") << "the wiped counter row";
  EXPECT_EQ(rows[19], "          Processing finished OK!");
  EXPECT_EQ(rows[21], "[exit 0]") << "the cursor is left on the row below the last one used";
  std::vector<std::string> coloured = tmux.capture(true);
  EXPECT_EQ(coloured[0].rfind("\x1b[96m", 0), 0u) << "banner in light cyan";
  EXPECT_EQ(coloured[3].rfind("\x1b[91m", 0), 0u) << "warning in light red";
  EXPECT_EQ(coloured[8].rfind("\x1b[92m", 0), 0u) << "heading in light green";
  EXPECT_EQ(coloured[21].find("\x1b[9"), std::string::npos)
      << "attributes reset at the end: " << coloured[21];
}

TEST(TerminalConsole, RealTerminalKeepsEveryRowScrolledOffInItsScrollback) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* name;
    std::string program;
    const char* option;
    // The height of the terminal, not of the program's screen: on 50 rows the screen is 25 high
    // without /D and 43 with it, so text also has to pass through the rows above the screen on its
    // way to the scrollback.
    int rows;
    int reports;
  } cases[] = {
      {"reports, 80 x 25", undefinedReferences(40), "", 25, 40},
      {"reports, 80 x 50", undefinedReferences(40), "", 50, 40},
      {"display echo, 80 x 25", longProgram(150, 10), "/D", 25, 0},
      {"display echo on 43 rows, 80 x 50", longProgram(150, 10), "/D", 50, 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("PROG.BAS", c.program);
    std::vector<std::string> args{"PROG.BAS", "OUT.BAS"};
    if (*c.option) args.push_back(c.option);
    // The transcript, and a stop's line on standard error below it.
    auto piped = testing::runBinary(dir.path(), args);
    std::string out = piped.output + piped.errors;
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(out.substr(start, end - start));
    TmuxSession tmux(dir.path(), inTmux(std::string("PROG.BAS OUT.BAS ") + c.option), 80, c.rows);
    ASSERT_TRUE(tmux.waitUntil(showsExit, 20000)) << c.name;
    std::vector<std::string> rows = tmux.readBack();
    // Rows from the exit line on come from the shell command, so they are cut off before the
    // comparison.
    size_t exit = 0;
    while (exit < rows.size() && rows[exit].rfind("[exit ", 0) != 0) ++exit;
    ASSERT_LT(exit, rows.size()) << c.name;
    rows.resize(exit);
    EXPECT_EQ(rows, lines) << c.name << ": every row once, in order, as the transcript has them";
    int reports = 0;
    // The undefined targets run from 5001 to 5040, so the text matches each report once; a report
    // lost or doubled in scrolling changes the count.
    for (const auto& row : rows) reports += row.find("Undefined line number (50") != row.npos;
    EXPECT_EQ(reports, c.reports) << c.name;
  }
}

TEST(TerminalConsole, RealTerminalPromptsTakeEditedAnswers) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  std::vector<std::string> lines = transcriptOf({}, "PROG\nOUT\n");
  TempDir dir;
  dir.write("PROG.BAS", kProgram);
  TmuxSession tmux(dir.path(), inTmux(""), 80, 25);
  auto showsRow = [](const std::string& text) {
    return [text](const std::vector<std::string>& rows) {
      for (const auto& row : rows)
        if (row == text) return true;
      return false;
    };
  };
  ASSERT_TRUE(tmux.waitUntil(showsRow("Enter name of input file: [*.BAS]")));
  // IC and DC are tmux's names for Insert and Delete. xPRG, Left and an inserted O give xPROG; the
  // Z is typed at the end and erased again; Home and Delete take the x, which leaves PROG.
  tmux.sendKeys({"xPRG", "Left", "IC", "O", "End", "Z", "BSpace", "Home", "DC", "Enter"});
  ASSERT_TRUE(tmux.waitUntil(showsRow("Enter name of output file: [*.BAS]")));
  tmux.sendKeys({"OUT", "Enter"});
  ASSERT_TRUE(tmux.waitUntil(showsExit));
  std::vector<std::string> rows = tmux.capture();
  ASSERT_GE(rows.size(), lines.size() + 1);
  for (size_t r = 0; r < lines.size(); ++r) EXPECT_EQ(rows[r], lines[r]) << "row " << r + 1;
  EXPECT_EQ(rows[7], "Enter name of input file: [*.BAS]  PROG");
  EXPECT_EQ(rows[8], "Enter name of output file: [*.BAS] OUT");
  EXPECT_EQ(rows[lines.size()], "[exit 0]");
  EXPECT_TRUE(dir.exists("OUT.BAS"));
}

bool showsRowHolding(const std::vector<std::string>& rows, const std::string& text) {
  for (const auto& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

TEST(TerminalConsole, BackgroundRunLeavesTheTerminalAloneAndRunsToItsEnd) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("P.BAS", kProgram);
  // In the script below, stty -g prints the modes as one line, so the files before and after can
  // be compared as text. wait $! gives the status of the background run just started, first
  // without and then with /D.
  std::string tolvane = testing::shellQuoted(TOLVANE_BINARY);
  // A shell with job control, so that "&" puts the run into a process group of its own.
  std::string script =
      "set -m; stty -g >before; " + tolvane + " P.BAS Q.BAS & wait $!; echo \"[plain $?]\"; " +
      tolvane +
      " P.BAS R.BAS /D & wait $!; echo \"[display $?]\"; stty -g >after; echo \"[done]\"; sleep 60";
  TmuxSession tmux(dir.path(), "bash --norc --noprofile -c " + testing::shellQuoted(script), 80,
                   60);
  ASSERT_TRUE(tmux.waitUntil(
      [](const std::vector<std::string>& rows) { return showsRowHolding(rows, "[done]"); }, 20000));
  std::vector<std::string> rows = tmux.capture();
  EXPECT_TRUE(showsRowHolding(rows, "[plain 0]"));
  EXPECT_TRUE(showsRowHolding(rows, "[display 0]"));
  // A background process that changes the terminal's modes gets SIGTTOU, which stops it by
  // default, and the script would then not reach its end.
  EXPECT_FALSE(showsRowHolding(rows, "Stopped")) << "never shown stopped";
  EXPECT_EQ(dir.read("before"), dir.read("after")) << "the terminal's modes as they were";
  EXPECT_NE(dir.read("before"), "");
  TempDir plain;
  plain.write("P.BAS", kProgram);
  testing::runBinary(plain.path(), {"P.BAS", "Q.BAS"});
  EXPECT_EQ(dir.read("Q.BAS"), plain.read("Q.BAS"));
  // R.BAS comes from the run with /D: display mode must not change the file that is written.
  EXPECT_EQ(dir.read("R.BAS"), plain.read("Q.BAS"));
  EXPECT_TRUE(showsRowHolding(rows, "          Processing finished OK!")) << "the transcript";
}

TEST(TerminalConsole, PromptInTheBackgroundStopsUntilFg) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.write("P.BAS", kProgram);
  TmuxSession tmux(dir.path(), "bash --norc --noprofile -i", 80, 40);
  auto holding = [](const std::string& text) {
    return [text](const std::vector<std::string>& rows) { return showsRowHolding(rows, text); };
  };
  ASSERT_TRUE(tmux.waitUntil(holding("bash")));
  // set -b: the shell tells of a stopped job at once, not at its next prompt.
  tmux.sendKeys({"set -b; " + testing::shellQuoted(TOLVANE_BINARY) + " P.BAS &", "Enter"});
  // Reading the terminal from a background process group raises SIGTTIN, whose default action
  // stops the process. Writing is allowed unless tostop is set, so the prompt is already on the
  // screen.
  ASSERT_TRUE(tmux.waitUntil(holding("Stopped"))) << "stopped by its read of the terminal";
  EXPECT_TRUE(showsRowHolding(tmux.capture(), "Enter name of output file: [*.BAS]"));
  tmux.sendKeys({"fg", "Enter"});
  const std::string prompt = "Enter name of output file: [*.BAS]";
  ASSERT_TRUE(tmux.waitUntil([&](const std::vector<std::string>& rows) {
    return std::count(rows.begin(), rows.end(), prompt) == 2;
  })) << "the prompt shown again below the shell's lines";
  tmux.sendKeys({"Q", "Enter"});
  ASSERT_TRUE(tmux.waitUntil(holding("Processing finished OK!")));
  EXPECT_TRUE(dir.exists("Q.BAS"));
  std::vector<std::string> rows = tmux.capture();
  int echoes = 0, behindPrompt = 0;
  for (const auto& row : rows) {
    // A comparison adds 1 when it holds. The answer may stand on a row of its own or behind the
    // prompt, and the sum of both must be 1, so a second copy in either place fails the test.
    echoes += row == "Q" || row == " Q";
    behindPrompt += row == prompt + " Q";
  }
  EXPECT_EQ(echoes + behindPrompt, 1) << "the answer as the terminal echoed it, and not once more";
  EXPECT_EQ(behindPrompt, 1) << "behind the prompt shown again";
}

}  // namespace
}  // namespace tolvane
