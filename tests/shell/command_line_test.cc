/*
 * Follows an argument list to two file names and a display flag, first in steps and then as a
 * whole. The text is cut by readCommandLine, split by splitFileNames and completed by
 * addTypedDefaultExtension, each with its own table. The last test runs the real binary in a fresh
 * directory and judges it by its transcript, its exit status and the files it leaves.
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

// The last test looks for "10 PRINT 1" in the transcript to tell whether display mode was on, so
// the two must change together.
const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";

/// The files below dir, by their paths inside it, sorted.
std::vector<std::string> filesIn(const TempDir& dir) {
  std::vector<std::string> files;
  // Directories are left out, so the two made before each run do not show in the list. The
  // iterator's order is unspecified, hence the sort.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
    if (!e.is_directory()) files.push_back(e.path().lexically_relative(dir.path()).string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ReadCommandLine, CutsOutTheFirstSlashDOnly) {
  struct Case {
    const char* tail;
    const char* commandText;
    bool displayMode;
  };
  // A match inside a path counts too: "C:/DOS/X" loses two characters and becomes "C:OS/X". Blanks
  // on both sides of the cut stay, and a second /D remains part of the text.
  const Case cases[] = {
      {"", "", false},
      {"PROG.BAS", "PROG.BAS", false},
      {"/D A B", " A B", true},
      {"A B /D", "A B ", true},
      {"A /D B", "A  B", true},
      {"A B/D", "A B", true},
      {"/DA B", "A B", true},
      {"/D", "", true},
      {"A /D /D B", "A  /D B", true},
      {"C:/DOS/X Y", "C:OS/X Y", true},
      {"A /d B", "A /d B", false},
  };
  auto lowered = [](Text t) {
    for (char& ch : t)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return t;
  };
  for (const auto& c : cases) {
    // The tail as typed, in other letter case, is cut at the same place.
    CommandLine line = readCommandLine(c.tail, lowered(c.tail));
    EXPECT_EQ(line.commandText, c.commandText) << c.tail;
    EXPECT_EQ(line.displayMode, c.displayMode) << c.tail;
    EXPECT_EQ(line.typedText, lowered(c.commandText)) << c.tail;
  }
}

TEST(SplitFileNames, SplitsAtTheFirstBlankAndTrimsNothing) {
  struct Case {
    const char* commandText;
    const char* input;
    const char* output;
  };
  // The split uses up one blank: "A  B" gives "A" and " B", and a leading blank gives an empty
  // input name. Tabs and commas do not separate.
  const Case cases[] = {
      {"", "", ""},
      {"PROG.BAS", "PROG.BAS", ""},
      {"A B", "A", "B"},
      {"A B C", "A", "B C"},
      {"A  B", "A", " B"},
      {" A B", "", "A B"},
      {"A B ", "A", "B "},
      {"A  /D B", "A", " /D B"},
      {"A\tB,C", "A\tB,C", ""},
      {" ", "", ""},
      {"A ", "A", ""},
  };
  for (const auto& c : cases) {
    // Old text in both shows that an empty result overwrites it too.
    Text input = "old", output = "old";
    splitFileNames(c.commandText, input, output);
    EXPECT_EQ(input, c.input) << c.commandText;
    EXPECT_EQ(output, c.output) << c.commandText;
  }
}

TEST(AddTypedDefaultExtension, FollowsTheLetterCaseOfTheFilePart) {
  struct Case {
    const char* typed;
    const char* named;
  };
  // One capital in the file part is enough for ".BAS". Letters of the directory do not count, so
  // "DIR/prog" gets ".bas". A dot keeps the name unchanged, even the dots of "..\x".
  const Case cases[] = {
      {"prog", "prog.bas"},
      {"Prog", "Prog.BAS"},
      {"NEW ", "NEW .BAS"},
      {"", ".bas"},
      {"DIR/prog", "DIR/prog.bas"},
      {"dir\\Prog", "dir\\Prog.BAS"},
      {"caf\xC3\xA9", "caf\xC3\xA9.bas"},
      {"..\\x", "..\\x"},
      {"b.txt", "b.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(addTypedDefaultExtension(c.typed), c.named) << c.typed;
}

TEST(CommandLine, TheArgumentListGivesTheNamesAndTheDisplayMode) {
  struct Case {
    std::vector<std::string> arguments;
    const char* answers;
    const char* input;               // as it stands on disk
    std::vector<std::string> files;  // every file in the directory afterwards
    bool asksInput, asksOutput, displayMode;
    int status = 0;
  };
  // The arguments are joined with blanks before the cut: /D, a, b leave " A B", whose empty first
  // name makes the run ask for the input, while the rest names the output "a b.bas".
  const Case cases[] = {
      {{}, "in\nout\n", "IN.BAS", {"IN.BAS", "out.bas"}, true, true, false},
      {{"prog.bas"}, "Out\n", "prog.bas", {"Out.BAS", "prog.bas"}, false, true, false},
      {{"a", "b"}, "", "a.bas", {"a.bas", "b.bas"}, false, false, false},
      {{"a", "b", "c"}, "", "A.BAS", {"A.BAS", "b c.bas"}, false, false, false},
      {{"a  b"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, false},
      {{"/D", "a", "b"}, "in\n", "IN.BAS", {"IN.BAS", "a b.bas"}, true, false, true},
      {{"a", "b", "/D"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"a", "/d", "b"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"a", "b/D"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"/Da", "b"}, "", "A.BAS", {"A.BAS", "b.bas"}, false, false, true},
      {{"/D"}, "in\nout\n", "IN.BAS", {"IN.BAS", "out.bas"}, true, true, true},
      // The output " /D B.BAS" has a directory part of blanks only: no name.
      {{"a", "/D", "/D", "b"}, "", "A.BAS", {"A.BAS"}, false, false, true, 1},
      {{"c:/dos/x", "y"}, "", "C:OS/X.BAS", {"C:OS/X.BAS", "y.bas"}, false, false, true},
  };
  for (const auto& c : cases) {
    std::string row;
    for (const auto& a : c.arguments) row += "[" + a + "]";
    TempDir dir;
    // With this directory present, the refused output name cannot fail for want of a directory.
    // The next one is where c:/dos/x leads once its /D is cut out.
    mkdir(dir.file(" ").c_str(), 0777);
    mkdir(dir.file("C:OS").c_str(), 0777);
    dir.write(c.input, kProgram);
    auto result = runBinary(dir.path(), c.arguments, c.answers, 10);
    EXPECT_EQ(result.status, c.status) << row << "\n" << result.output;
    EXPECT_EQ(result.output.find("Enter name of input file") != std::string::npos, c.asksInput)
        << row;
    EXPECT_EQ(result.output.find("Enter name of output file") != std::string::npos, c.asksOutput)
        << row;
    // Display mode shows its echo in Pass 3, which a refused output name never reaches.
    EXPECT_EQ(result.output.find("10 PRINT 1") != std::string::npos, c.displayMode && c.status == 0)
        << row;
    EXPECT_EQ(filesIn(dir), c.files) << row;
  }
}

}  // namespace
}  // namespace tolvane
