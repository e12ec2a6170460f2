/*
 * Answers a command line that asks only for information. main calls it before it makes the console
 * or starts the program: a text given back is written to standard output and ends the process with
 * the finished status, while nullopt lets the run go ahead.
 */
#include "shell/usage.h"

#include <string_view>

namespace tolvane {

namespace {

// The rules told here are kept by other code, such as addTypedDefaultExtension for the ending, so
// a change there needs one here.
constexpr std::string_view kUsage =
    "Usage: tolvane [input [output]] [/D]\n"
    "\n"
    "Converts a line-numbered BASIC program into label-based, block-structured BASIC.\n"
    "\n"
    "  input    the program to convert; asked for when missing\n"
    "  output   the new file; asked for when missing\n"
    "  /D       display mode: every line read and written is shown, and the space bar\n"
    "           pauses the run; /D counts where a blank or the end follows it (prog /d,\n"
    "           prog new/d), elsewhere it is part of a name (~/Downloads/prog)\n"
    "\n"
    "The input name ends at the first blank between two arguments; everything behind\n"
    "it, further blanks included, is the output name, so quote a name that holds a\n"
    "blank (\"my prog.bas\"). The file is named as typed, without the blanks at the\n"
    "ends of each part of the name and in front of its last \".\"; \".bas\" is added\n"
    "when the file part (behind the last \"/\" or \"\\\") holds no \".\" (\".BAS\" when it\n"
    "holds a capital). A run that does not finish says which file and why on\n"
    "standard error.\n"
    "\n"
    "Exit status: 0 finished, 1 the converter stopped (a file cannot be opened or\n"
    "created, the input is too large, undefined line numbers), 2 a failure nothing\n"
    "caught, 130 a break (Ctrl+C), 128+n ended by signal n.\n"
    "\n"
    "See tolvane(1) for more.\n";

}  // namespace

std::optional<std::string> informationAsked(int argc, const char* const* argv) {
  // argv[0] counts too, so "--help prog" has an argc of 3 and starts a run.
  if (argc != 2) return std::nullopt;
  // As a view, the argument is compared by its characters, not by its address.
  std::string_view only = argv[1];
  if (only == "--help" || only == "-h" || only == "/?") return std::string(kUsage);
  // TOLVANE_VERSION must be a string literal, as it is joined to its neighbours when compiled.
  if (only == "--version") return "tolvane " TOLVANE_VERSION "\n";
  return std::nullopt;
}

}  // namespace tolvane
