/*
 * Checks how an argument list becomes two file names and a display mode, first function by
 * function, then through the real binary. The steps form a chain: "/D" is cut out of the command
 * text, the rest is split at a break between arguments, and a name whose file part has no dot gets
 * its extension. The text travels in two spellings of equal length, upper-cased and as typed, so
 * one set of break positions serves both. The last test gives each row a folder of its own and
 * judges by transcript, standard error, exit status and the files left behind.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "support/run_binary.h"

namespace tolvane {
namespace {

using testing::runBinary;
using testing::TempDir;

// The display mode check in the last test searches the transcript for "10 PRINT 1", this program's
// first line, so the two must change together.
const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";

/// The files below dir, by their paths inside it, sorted.
std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> files;
  // The iterator gives no fixed order, so the result is sorted before it is compared. Folders are
  // skipped: the ones a test makes beforehand need no mention in its expected list.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    if (!e.is_directory()) files.push_back(e.path().lexically_relative(dir.path()).string());
  std::sort(files.begin(), files.end());
  return files;
}

/// The places of the blanks of t: an unquoted command line, one argument between blanks.
std::vector<size_t> blanksOf(const Text& t) {
  // For "A /D B" this gives {1, 4}. It fits only command lines in which no argument holds a blank
  // itself; other tests write their breaks out by hand.
  std::vector<size_t> blanks;
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == ' ') blanks.push_back(i);
  return blanks;
}

TEST(ReadCommandLine, CutsOutTheFirstSlashDThatABlankOrTheEndFollows) {
  struct Case {
    const char* tail;
    const char* commandText;
    bool displayMode;
  };
  // In "A /D /D B" the two bytes at 2 and 3 go, and the blanks on both sides stay: "A  /D B". The
  // breaks {1, 4, 7} become {1, 2, 5}, since each one behind the cut moves down by two. In "/D/D"
  // the first "/D" is followed by "/", so the second one, at the end, is cut.
  const Case cases[] = {
      {"", "", false},
      {"PROG.BAS", "PROG.BAS", false},
      {"/D A B", " A B", true},
      {"A B /D", "A B ", true},
      {"A /D B", "A  B", true},
      {"A B/D", "A B", true},
      {"/D", "", true},
      {"A /D /D B", "A  /D B", true},
      {"A /d B", "A /d B", false},
      // Elsewhere "/" separates directories, and "/D" belongs to a name.
      {"/DA B", "/DA B", false},
      {"C:/DOS/X Y", "C:/DOS/X Y", false},
      {"/HOME/U/DOWNLOADS/PROG.BAS NEW", "/HOME/U/DOWNLOADS/PROG.BAS NEW", false},
      {"PROG OUT/DONE", "PROG OUT/DONE", false},
      {"/D/D", "/D", true},
      {"A/DB B/D", "A/DB B", true},
  };
  // Takes its argument by value and changes only ASCII letters, one byte for one, so every
  // position in the result matches the text it came from.
  auto lowered = [](Text t) {
    for (char& ch : t)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return t;
  };
  for (const auto& c : cases) {
    // The tail as typed, in other letter case, is cut at the same place, and so are the
    // argument breaks: every blank here.
    CommandLine line = readCommandLine(c.tail, lowered(c.tail), blanksOf(c.tail));
    EXPECT_EQ(line.commandText, c.commandText) << c.tail;
    EXPECT_EQ(line.displayMode, c.displayMode) << c.tail;
    EXPECT_EQ(line.typedText, lowered(c.commandText)) << c.tail;
    EXPECT_EQ(line.argumentBreaks, blanksOf(c.commandText)) << c.tail;
  }
  // A blank inside one argument ends the option too; that argument's blanks are no breaks.
  CommandLine quoted = readCommandLine("X/D Y Z", "x/d y z", {5});
  EXPECT_TRUE(quoted.displayMode);
  EXPECT_EQ(quoted.commandText, "X Y Z");
  EXPECT_EQ(quoted.argumentBreaks, std::vector<size_t>{3});
}

TEST(SplitFileNames, SplitsAtTheFirstBlankBetweenArgumentsAndTrimsNothing) {
  struct Case {
    const char* commandText;
    std::vector<size_t> breaks;
    const char* input;
    const char* output;
  };
  // Only the first listed break splits; the blank there is dropped and everything behind it is the
  // output name. "A  B" with {1, 2} therefore gives " B", its second blank kept, and "A B C" with
  // {3} gives "A B" and "C".
  const Case cases[] = {
      {"", {}, "", ""},
      {"PROG.BAS", {}, "PROG.BAS", ""},
      {"A B", {1}, "A", "B"},
      {"A B C", {1, 3}, "A", "B C"},
      {"A  B", {1, 2}, "A", " B"},
      {" A B", {0, 2}, "", "A B"},
      {"A B ", {1, 3}, "A", "B "},
      {"A  /D B", {1, 2, 5}, "A", " /D B"},
      {"A\tB,C", {}, "A\tB,C", ""},
      {" ", {0}, "", ""},
      {"A ", {1}, "A", ""},
      // Blanks inside an argument belong to its name.
      {"MY PROG.BAS NEW PROG.BAS", {11}, "MY PROG.BAS", "NEW PROG.BAS"},
      {"MY PROG.BAS", {}, "MY PROG.BAS", ""},
      {"A  B", {}, "A  B", ""},
      {"A B C", {3}, "A B", "C"},
      {" A", {}, " A", ""},
  };
  for (const auto& c : cases) {
    // Filled beforehand so that a name left unassigned shows up: for an empty command text both
    // must come back empty, not "old".
    Text input = "old", output = "old";
    splitFileNames(c.commandText, c.breaks, input, output);
    EXPECT_EQ(input, c.input) << c.commandText;
    EXPECT_EQ(output, c.output) << c.commandText;
  }
}

TEST(DefaultExtension, IsAddedWhenTheFilePartHoldsNoDot) {
  struct Case {
    const char* held;
    const char* named;
  };
  // The file part begins behind the last "/" or "\". The dot in "A.B/PROG" belongs to the
  // directory and does not count, while the leading dot of "DIR/.X" does. An empty name still gets
  // the extension.
  const Case cases[] = {
      {"PROG", "PROG.BAS"},     {"", ".BAS"},
      {"B.TXT", "B.TXT"},       {"./PROG", "./PROG.BAS"},
      {"../OUT", "../OUT.BAS"}, {"A.B/PROG", "A.B/PROG.BAS"},
      {"..\\X", "..\\X.BAS"},   {"A.B\\C.D", "A.B\\C.D"},
      {"DIR/.X", "DIR/.X"},     {"NEW ", "NEW .BAS"},
  };
  for (const auto& c : cases) EXPECT_EQ(addDefaultExtension(c.held), c.named) << c.held;
}

TEST(AddTypedDefaultExtension, FollowsTheLetterCaseOfTheFilePart) {
  struct Case {
    const char* typed;
    const char* named;
  };
  // One upper-case letter in the file part is enough for ".BAS": "Prog" gets it, "prog" does not.
  // Letters of the directory have no say, as "DIR/prog" shows, and bytes outside ASCII do not
  // count as upper case.
  const Case cases[] = {
      {"prog", "prog.bas"},
      {"Prog", "Prog.BAS"},
      {"NEW ", "NEW .BAS"},
      {"", ".bas"},
      {"DIR/prog", "DIR/prog.bas"},
      {"dir\\Prog", "dir\\Prog.BAS"},
      {"caf\xC3\xA9", "caf\xC3\xA9.bas"},
      {"..\\x", "..\\x.bas"},
      {"./prog", "./prog.bas"},
      {"a.b/Prog", "a.b/Prog.BAS"},
      {"b.txt", "b.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(addTypedDefaultExtension(c.typed), c.named) << c.typed;
}

TEST(CommandLine, TheArgumentListGivesTheNamesAndTheDisplayMode) {
  struct Case {
    std::vector<std::string> arguments;  // "@" at the start stands for the folder's own path
    const char* answers;
    const char* input;               // as it stands on disk ("": none), its folders made
    std::vector<std::string> files;  // every file in the folder afterwards
    bool asksInput, asksOutput, displayMode;
    int status = 0;
    const char* errors = "";
    std::vector<std::string> folders = {};  // made beforehand
    const char* cwd = "";                   // where it runs, inside the folder
  };
  // Arguments past the second join the output name: a, b, c give "b c.bas". With "/D" in front,
  // the blank behind it stays and becomes the first break, so the input name is empty and is asked
  // for, while "a b" is the output.
  const Case cases[] = {
      {{}, "in\nout\n", "IN.BAS", {"IN.BAS", "out.bas"}, true, true, false},
      {{"prog.bas"}, "Out\n", "prog.bas", {"Out.BAS", "prog.bas"}, false, true, false},
      {{"a", "b"}, "", "a.bas", {"a.bas", "b.bas"}, false, false, false},
      {{"a", "b", "c"}, "", "A.BAS", {"A.BAS", "b c.bas"}, false, false, false},
      {{"/D", "a", "b"}, "in\n", "IN.BAS", {"IN.BAS", "a b.bas"}, true, false, true},
      {{"a", "b", "/D"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"a", "/d", "b"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"a", "b/D"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"/D"}, "in\nout\n", "IN.BAS", {"IN.BAS", "out.bas"}, true, true, true},
      // The output " /D B.BAS" has a directory part of blanks only: no name.
      {{"a", "/D", "/D", "b"},
       "",
       "A.BAS",
       {"A.BAS"},
       false,
       false,
       true,
       1,
       "tolvane:  /D b.BAS: Cannot create output file: bad file name: a directory part of blanks "
       "alone\n"},
      // "/D" inside a name is a directory's "/" and the name's "D".
      {{"/Da", "b"},
       "",
       "",
       {},
       false,
       false,
       false,
       1,
       "tolvane: /Da.BAS: Cannot open input file: no such file or directory\n"},
      {{"c:/dos/x", "y"}, "", "c:/dos/x.bas", {"c:/dos/x.bas", "y.bas"}, false, false, false},
      {{"@/Downloads/prog.bas", "new"},
       "",
       "Downloads/prog.bas",
       {"Downloads/prog.bas", "new.bas"},
       false,
       false,
       false},
      {{"@/Desktop/Prog", "@/Desktop/out"},
       "",
       "Desktop/Prog.BAS",
       {"Desktop/Prog.BAS", "Desktop/out.bas"},
       false,
       false,
       false},
      {{"@/data/x.bas", "y", "/d"}, "", "data/x.bas", {"data/x.bas", "y.bas"}, false, false, true},
      {{"prog", "out/done"},
       "",
       "prog.bas",
       {"out/done.bas", "prog.bas"},
       false,
       false,
       false,
       0,
       "",
       {"out"}},
      // Blanks inside an argument belong to its name.
      {{"my prog.bas", "new prog.bas"},
       "",
       "my prog.bas",
       {"my prog.bas", "new prog.bas"},
       false,
       false,
       false},
      {{"a  b"}, "out\n", "a  b.bas", {"a  b.bas", "out.bas"}, false, true, false},
      {{"My Prog", "new", "/d"}, "", "My Prog.BAS", {"My Prog.BAS", "new.bas"}, false, false, true},
      // The extension goes by the file part alone.
      {{"./prog", "x"}, "", "prog.bas", {"prog.bas", "x.bas"}, false, false, false},
      {{"prog", "./out"}, "", "prog.bas", {"out.bas", "prog.bas"}, false, false, false},
      {{"a.b/prog", "x"}, "", "a.b/prog.bas", {"a.b/prog.bas", "x.bas"}, false, false, false},
      {{"prog", "../out"},
       "",
       "work/prog.bas",
       {"out.bas", "work/prog.bas"},
       false,
       false,
       false,
       0,
       "",
       {},
       "work"},
  };
  for (const auto& c : cases) {
    // Spells out the arguments, each in brackets, to tell in a failure message which row went
    // wrong.
    std::string row;
    TempDir dir;
    std::vector<std::string> arguments;
    for (const auto& a : c.arguments) {
      row += "[" + a + "]";
      arguments.push_back(a.starts_with("@") ? dir.path() + a.substr(1) : a);
    }
    // A folder named by one blank exists in each run, so the output " /D B.BAS" is refused for the
    // form of its name and not because its directory is missing.
    mkdir(dir.file(" ").c_str(), 0777);
    for (const auto& folder : c.folders) std::filesystem::create_directories(dir.file(folder));
    if (*c.input) {
      std::filesystem::create_directories(std::filesystem::path(dir.file(c.input)).parent_path());
      dir.write(c.input, kProgram);
    }
    // The row with "../out" runs one level down, in "work", so that its output still lands inside
    // the temporary folder and is listed.
    std::string cwd = *c.cwd ? dir.file(c.cwd) : dir.path();
    std::filesystem::create_directories(cwd);
    auto result = runBinary(cwd, arguments, c.answers, 10);
    EXPECT_EQ(result.status, c.status) << row << "\n" << result.output;
    EXPECT_EQ(result.errors, c.errors) << row;
    EXPECT_EQ(result.output.find("Enter name of input file") != std::string::npos, c.asksInput)
        << row;
    EXPECT_EQ(result.output.find("Enter name of output file") != std::string::npos, c.asksOutput)
        << row;
    // Display mode shows its echo in Pass 3, which a refused output name never reaches.
    EXPECT_EQ(result.output.find("10 PRINT 1") != std::string::npos, c.displayMode && c.status == 0)
        << row;
    // Compares the whole list, so a wrong letter case in the new name or a stray file left by the
    // run fails the row too.
    EXPECT_EQ(filesIn(dir), c.files) << row;
  }
}

}  // namespace
}  // namespace tolvane
