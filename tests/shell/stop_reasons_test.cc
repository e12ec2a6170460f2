// Every run that does not finish ends with one line on standard error: which file, the system's
// words and why; on a terminal that line comes below the screen given back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

using testing::BinaryOptions;
using testing::PtyRun;
using testing::runBinary;
using testing::TempDir;
using testing::VtScreen;

// The GOTO names a line that exists, so a run stopped on this program is stopped by its files or
// names and not by the program text.
const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";

// Numbers run from 1 without gaps, so the argument is also the line count: 8001 is one more than
// the program accepts, while 2000 gets as far as writing.
std::string numberedProgram(int lines) {
  std::string program;
  for (int i = 1; i <= lines; ++i) program += std::to_string(i) + " PRINT 1\r\n";
  return program;
}

// One row drives both tests below. Rows are filled by position, so a row that needs a later flag
// must spell out the ones before it, as the file size row does with two false values.
struct Stop {
  const char* name;
  // Fills a fresh folder before the binary starts, with the rights of the test itself even when
  // the run is unprivileged.
  std::function<void(const TempDir&)> setUp;
  // An empty list makes the program ask for the names at its prompts.
  std::vector<std::string> args;
  int status;
  const char* line;  // on standard error, without its line end
  // Run as user nobody, so that permission bits bind it (from a pipe only).
  bool unprivileged = false;
  // Standard input is the folder itself.
  bool inputIsFolder = false;
  // When not negative, the largest file it may write (from a pipe only).
  long long fileSizeLimit = -1;
};

void withProgram(const TempDir& dir) { dir.write("prog.bas", kProgram); }

// The table is built on the first call and then shared by both tests, so rows must keep no state:
// each setUp works only on the folder it is given.
const std::vector<Stop>& stops() {
  static const std::vector<Stop> table = {
      {"missing input",
       [](const TempDir&) {},
       {"missing", "out"},
       1,
       "tolvane: missing.bas: Cannot open input file: no such file or directory"},
      {"input is a directory",
       [](const TempDir& d) { mkdir(d.file("folder.bas").c_str(), 0777); },
       {"folder", "out"},
       1,
       "tolvane: folder.bas: Cannot open input file: is a directory"},
      {"input is a FIFO",
       [](const TempDir& d) { mkfifo(d.file("fifo.bas").c_str(), 0666); },
       {"fifo", "out"},
       1,
       "tolvane: fifo.bas: Cannot open input file: not a regular file"},
      {"input in no directory",
       withProgram,
       {"nodir/prog", "out"},
       1,
       "tolvane: nodir/prog.bas: Cannot open input file: no such directory"},
      {"input under a file",
       withProgram,
       {"prog.bas/x", "out"},
       1,
       "tolvane: prog.bas/x.bas: Cannot open input file: not a directory"},
      {"names differ in case",
       [](const TempDir& d) {
         // This needs a file system that tells case apart. The name asked for, PROG, matches
         // neither file exactly, so there is no ground for choosing one of them.
         d.write("prog.bas", kProgram);
         d.write("Prog.bas", kProgram);
       },
       {"PROG", "out"},
       1,
       "tolvane: PROG.BAS: Cannot open input file: names differ only in letter case: prog.bas, "
       "Prog.bas"},
      {"output is the input",
       withProgram,
       {"prog", "./Prog.bas"},
       1,
       "tolvane: ./Prog.bas: Cannot create output file: the same file as the input"},
      {"output is a link to the input",
       [](const TempDir& d) {
         withProgram(d);
         // A relative link target is resolved from the folder holding the link, so this reaches
         // prog.bas whatever the test's own working directory is.
         symlink("prog.bas", d.file("link.bas").c_str());
       },
       {"prog", "link"},
       1,
       "tolvane: link.bas: Cannot create output file: the same file as the input"},
      {"output is a directory",
       [](const TempDir& d) {
         withProgram(d);
         mkdir(d.file("out.bas").c_str(), 0777);
       },
       {"prog", "out"},
       1,
       "tolvane: out.bas: Cannot create output file: is a directory"},
      {"output is a FIFO",
       [](const TempDir& d) {
         withProgram(d);
         // Opening a FIFO for writing normally waits for a reader, and none exists here, so a run
         // that did not look at the kind of file first could hang.
         mkfifo(d.file("out.bas").c_str(), 0666);
       },
       {"prog", "out"},
       1,
       "tolvane: out.bas: Cannot create output file: not a regular file"},
      {"output in no directory",
       withProgram,
       {"prog", "nodir/out"},
       1,
       "tolvane: nodir/out.bas: Cannot create output file: no such directory"},
      {"wildcard",
       withProgram,
       {"prog", "o*"},
       1,
       "tolvane: o*.bas: Cannot create output file: bad file name: holds * or ?"},
      {"device name",
       withProgram,
       {"prog", "lpt1:x"},
       1,
       "tolvane: lpt1:x.bas: Cannot create output file: names the device LPT1:, which is not here"},
      {"blanks for a directory",
       withProgram,
       {"prog", " /x"},
       1,
       "tolvane:  /x.bas: Cannot create output file: bad file name: a directory part of blanks "
       "alone"},
      // A name's bytes never act on the terminal, and the line stays one line.
      {"control bytes in a name",
       [](const TempDir&) {},
       {"no\nsuch\x1b]0;T\a", "out"},
       1,
       "tolvane: no\\nsuch\\033]0;T\\a.BAS: Cannot open input file: no such file or directory"},
      {"invalid UTF-8 in a name",
       [](const TempDir&) {},
       {"caf\xE9\\x", "out"},
       1,
       "tolvane: caf\\351\\\\x.bas: Cannot open input file: no such directory"},
      {"input unreadable",
       [](const TempDir& d) {
         withProgram(d);
         // Only the owner may read the file, while the folder stays open to everyone. The refusal
         // thus comes from the file itself and not from the way to it.
         chmod(d.file("prog.bas").c_str(), 0600);
         chmod(d.path().c_str(), 0755);
       },
       {"prog", "out"},
       1,
       "tolvane: prog.bas: Cannot open input file: permission denied",
       true},
      {"output write-protected",
       [](const TempDir& d) {
         withProgram(d);
         d.write("out.bas", "older\r\n");
         // The folder lets anyone create and rename files, so only the missing write bits of
         // out.bas can cause the refusal, even though replacing the file by a rename would be
         // possible.
         chmod(d.file("out.bas").c_str(), 0444);
         chmod(d.path().c_str(), 0777);
       },
       {"prog", "out"},
       1,
       "tolvane: out.bas: Cannot create output file: permission denied",
       true},
      {"directory not writable",
       [](const TempDir& d) {
         withProgram(d);
         // There is no out.bas yet, and user nobody may enter this folder but not create a file in
         // it.
         chmod(d.path().c_str(), 0755);
       },
       {"prog", "out"},
       1,
       "tolvane: out.bas: Cannot create output file: permission denied",
       true},
      {"another user's file in a sticky directory",
       [](const TempDir& d) {
         withProgram(d);
         d.write("out.bas", "older\r\n");
         chmod(d.file("out.bas").c_str(), 0666);
         // Anyone may write to the file and to the folder, but the sticky bit lets only the owner
         // of the file or folder, or root, rename or remove an entry. Nobody could therefore not
         // put a new file in its place.
         chmod(d.path().c_str(), 01777);
       },
       {"prog", "out"},
       1,
       "tolvane: out.bas: Cannot create output file: another user's file in a sticky directory",
       true},
      {"too large",
       [](const TempDir& d) { d.write("big.bas", numberedProgram(8001)); },
       {"big", "out"},
       1,
       "tolvane: big.bas: Input file too large (more than 8000 lines)"},
      {"undefined line number",
       [](const TempDir& d) { d.write("refs.bas", "10 GOTO 99\r\n"); },
       {"refs", "out"},
       1,
       "tolvane: refs.bas: 1 error(s) found, aborting conversion."},
      {"input ended at a prompt",
       [](const TempDir&) {},
       {},
       2,
       "tolvane: Input past end of file at the prompt for the input file: the input ended at a "
       "prompt"},
      {"standard input a directory",
       withProgram,
       {"prog"},
       2,
       "tolvane: Path/File access error at the prompt for the output file: reading standard "
       "input: is a directory",
       false,
       true},
      // A failure nothing caught tells where it happened, and why.
      {"file size limit",
       [](const TempDir& d) { d.write("big.bas", numberedProgram(2000)); },
       {"big", "out"},
       2,
       "tolvane: Disk full in Pass 3, closing the output file: file too large",
       false,
       false,
       4096},
  };
  return table;
}

TEST(StopReasons, OnAPipeStandardErrorGetsOneLineThatSaysWhy) {
  for (const Stop& stop : stops()) {
    TempDir dir;
    stop.setUp(dir);
    BinaryOptions options;
    options.unprivileged = stop.unprivileged;
    options.fileSizeLimit = stop.fileSizeLimit;
    if (stop.inputIsFolder) options.inputPath = dir.path();
    auto run = runBinary(dir.path(), stop.args, options);
    // If the test is not root, the run has the same user as the files, and the permission bits
    // would not refuse it as the row expects. Such rows are skipped one by one, so the others
    // still count.
    if (stop.unprivileged && (run.status == testing::kCannotDropPrivileges || geteuid() != 0)) {
      std::cout << stop.name << ": skipped, the run cannot become user nobody\n";
      continue;
    }
    EXPECT_EQ(run.status, stop.status) << stop.name << "\n" << run.output;
    // The whole of standard error is compared, so a second line or a missing line end fails as
    // well.
    EXPECT_EQ(run.errors, std::string(stop.line) + "\n") << stop.name;
  }
}

TEST(StopReasons, OnATerminalTheLineComesBelowTheScreenGivenBack) {
  for (const Stop& stop : stops()) {
    if (stop.unprivileged || stop.fileSizeLimit >= 0) continue;
    TempDir dir;
    stop.setUp(dir);
    PtyRun::Options options;
    if (stop.inputIsFolder) options.inputPath = dir.path();
    // Only the row without arguments needs this; the others name their files and never wait for
    // typed input, except the folder row, which has its own input.
    if (stop.args.empty()) options.pipedInput = "";  // the prompt's input ends at once
    PtyRun run(dir.path(), stop.args, options);
    EXPECT_EQ(run.wait(), stop.status) << stop.name;
    const std::string& out = run.output();
    // The terminal turns each line end into a carriage return and a line feed.
    std::string line = std::string(stop.line) + "\r\n";
    size_t note = out.find(line);
    ASSERT_NE(note, std::string::npos) << stop.name << "\n" << out;
    // find gives the first place of the line, so ending exactly at the end of the output also
    // proves that it was written only once.
    EXPECT_EQ(note + line.size(), out.size()) << stop.name << ": the last thing written";
    // If the cursor were never shown again, rfind would give npos, the largest value, and this
    // would fail too.
    EXPECT_GT(note, out.rfind("\x1b[?25h")) << stop.name << ": after the cursor is given back";
    VtScreen vt(25, 80);
    vt.feed(out);
    EXPECT_EQ(vt.strays(), 0) << stop.name;
    EXPECT_EQ(vt.bells(), 0) << stop.name;
    int row = 0;
    // Only the start of the row is compared, because some lines are wider than 80 columns and
    // wrap, such as the one about names that differ in case.
    for (int r = 1; r <= 25 && row == 0; ++r)
      if (vt.row(r).starts_with("tolvane: ")) row = r;
    // Row 0 means not found, and row 1 would leave no row above it to look at next.
    ASSERT_GT(row, 1) << stop.name;
    EXPECT_NE(vt.row(row - 1), "") << stop.name << ": right below the screen's last row";
  }
}

}  // namespace
}  // namespace tolvane
