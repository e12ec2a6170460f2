#pragma once

#include <string_view>

namespace tolvane {

/// The size of the terminal on standard output; 0 where it is not known.
struct TerminalSize {
  int rows = 0;
  int columns = 0;
};

/// Takes over the terminal: the modes of standard input are remembered when it is a terminal,
/// and from now on every end of the process gives them back, a stop (Ctrl+Z) gives them back
/// for the time it is stopped, and a continue takes the terminal again and asks for a redraw.
void takeTerminal();
/// As takeTerminal, for a keyboard on standard input alone: nothing is ever sent to standard
/// output, which is no terminal.
void takeKeyboard();
/// Key modes of standard input: no echo, no line editing. With signalKeys, Ctrl+C and Ctrl+Z
/// still act as signals; without, they come in as keys (the answer editor wants them).
void setKeyModes(bool signalKeys);
/// The bytes the terminal is sent at any end or stop: attributes reset, the cursor placed.
void setLeavingBytes(std::string_view bytes) noexcept;
/// Sends bytes to the terminal; a stop or a continue waits for the end of them. An ending signal
/// does not wait (the write may stop the process in the background): its leaving bytes start
/// with an escape, which ends any sequence it cut.
void writeToTerminal(std::string_view bytes) noexcept;
/// While an answer is typed on a terminal that echoes it itself: bytes sent to the terminal when
/// the process is continued in its foreground (after fg), as a stop at the prompt leaves the
/// shell's lines behind it; empty: none. Safe to call at any time.
void showAgainOnContinue(std::string_view bytes) noexcept;
/// Stops the process as Ctrl+Z does when it acts as a signal: the terminal is given back while
/// it is stopped and taken again, with a redraw asked for, when it is continued.
void stopAsIfCtrlZ() noexcept;
/// Gives the terminal back on a normal end: the leaving bytes, then the modes it had.
void giveTerminalBack() noexcept;
/// True once after a continue or a change of the terminal's size: the screen must be redrawn.
bool takeRedrawRequest() noexcept;
/// The size of the terminal on standard output now.
TerminalSize terminalSize() noexcept;
/// True unless fd is the controlling terminal and the process runs in the background of it.
bool inForegroundOf(int fd) noexcept;

}  // namespace tolvane
