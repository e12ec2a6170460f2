/*
 * Checks how files are found, opened, replaced and refused on a real disk, first through the
 * classes and then through the whole binary. Each test builds its files in a scratch directory of
 * its own and afterwards compares contents, modes and the full list of entries, so that a leftover
 * temporary shows up. An output is written to a temporary beside its target and takes the target's
 * place at closeFile(); until then the old file must stand untouched. Steps that may block, end
 * the process or change its limits or user run in a child process.
 */
#include "files/disk_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "files/line_files.h"
#include "process/cleanup.h"
#include "support/child_run.h"
#include "support/failure_words.h"
#include "support/file_attributes.h"
#include "support/line_reading.h"
#include "support/run_binary.h"
#include "support/sanitized.h"

namespace tolvane {
namespace {

using testing::failureWords;
using testing::isOpen;
using testing::kSanitized;
using testing::readLine;
using testing::runInChild;
using testing::TempDir;

constexpr int kIn = 1;
constexpr int kOut = 2;

// lstat looks at a link itself and not at what it leads to, which the link tests depend on. A
// missing entry gives 0, which matches no file type.
mode_t modeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// The mask can be read only by setting it, so it is 0 for a moment and then put back. A file made
// by another thread in between would get too wide a mode.
mode_t currentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A directory is listed in no fixed order, so the names are sorted to compare with a fixed list.
// Names with a leading dot are included, which lets a temporary be counted.
std::vector<std::string> entriesOf(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(directory))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

/// A disk and its line files over one scratch directory.
struct Disk {
  // The order of the members matters: files refers to fs and works inside dir. Members are
  // destroyed in reverse, so files goes first and the directory last.
  TempDir dir;
  DiskFileSystem fs;
  LineFiles files{fs};
  std::string path(const std::string& name) const { return dir.file(name); }
  /// Writes lines to a new output for name and closes it.
  void writeFile(const std::string& name, std::initializer_list<Text> lines) {
    files.openOutput(path(name), kOut);
    for (const auto& line : lines) files.writeLine(kOut, line);
    files.closeFile(kOut);
  }
};

TEST(DiskInput, ReadsLinesThroughAnyLetterCaseOfTheName) {
  Disk disk;
  // The last line has no line end. It must still be read as a full line, and the end be reported
  // only after it.
  disk.dir.write("prog.bas", "10 PRINT\r\n20 END");
  disk.files.openInput(disk.path("PROG.BAS"), kIn);
  EXPECT_EQ(readLine(disk.files, kIn), "10 PRINT");
  EXPECT_EQ(readLine(disk.files, kIn), "20 END");
  EXPECT_TRUE(disk.files.atEnd(kIn));
}

TEST(DiskInput, OnlyARegularFileOpens) {
  Disk disk;
  mkdir(disk.path("folder").c_str(), 0777);
  mkfifo(disk.path("fifo").c_str(), 0666);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = disk.path("socket");
  // The path must be shorter than the field: copy() writes no terminating zero, so the one behind
  // the path comes from the zeroed structure.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  symlink("missing", disk.path("dangling").c_str());

  struct Case {
    std::string name;
    const char* words;
  };
  const Case cases[] = {
      {disk.path("folder"), "Path/File access error"},
      {disk.path("FIFO"), "Path/File access error"},
      {disk.path("socket"), "Path/File access error"},
      {"/dev/null", "Path/File access error"},
      {disk.path("folder/"), "Bad file name"},  // no file part
      {disk.path("dangling"), "File not found"},
      {disk.path("none.bas"), "File not found"},
      {disk.path("none/x.bas"), "Path not found"},
  };
  for (const auto& c : cases) {
    // In a child with a time limit: an open that blocks must fail the test, not hang it.
    auto result = runInChild(
        [&] {
          // The child makes its own disk and files and sends back only the words of the failure,
          // which are compared in the parent.
          DiskFileSystem fs;
          LineFiles files(fs);
          return failureWords([&] { files.openInput(c.name, kIn); });
        },
        5);
    EXPECT_TRUE(result.finished) << c.name << " blocked";
    EXPECT_EQ(result.report, c.words) << c.name;
  }
  close(sock);
}

TEST(DiskOutput, ReplacesTheTargetOnlyWhenClosed) {
  Disk disk;
  // The old text is far longer than the new line, so a target written in place without being cut
  // would show a tail of it.
  const std::string old(10000, 'o');
  disk.dir.write("OUT.BAS", old);
  chmod(disk.path("OUT.BAS").c_str(), 0640);

  disk.files.openOutput(disk.path("OUT.BAS"), kOut);
  disk.files.writeLine(kOut, "x");
  std::vector<std::string> during = disk.dir.entries();
  // Two entries are the target and its temporary. The dot sorts before the letter O, so the
  // temporary is the first, and the assertion guards the access to it.
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0].rfind(".tolvane-", 0), 0u) << "the temporary stands beside the target";
  EXPECT_EQ(disk.dir.read("OUT.BAS"), old);
  disk.files.abandonAll();  // a run that stops
  EXPECT_EQ(disk.dir.read("OUT.BAS"), old);
  EXPECT_EQ(disk.dir.entries(), std::vector<std::string>{"OUT.BAS"});

  disk.writeFile("OUT.BAS", {"x"});
  EXPECT_EQ(disk.dir.read("OUT.BAS"), "x\r\n");
  EXPECT_EQ(modeOf(disk.path("OUT.BAS")) & 07777, 0640u);
  EXPECT_EQ(disk.dir.entries(), std::vector<std::string>{"OUT.BAS"});

  disk.writeFile("out.bas", {});  // the existing file in other letter case, emptied
  EXPECT_EQ(disk.dir.read("OUT.BAS"), "");
  EXPECT_EQ(disk.dir.entries(), std::vector<std::string>{"OUT.BAS"});
}

TEST(DiskOutput, ANewFileGetsTheNameAsGivenAndTheUsualMode) {
  Disk disk;
  mkdir(disk.path("Sub").c_str(), 0777);
  // The backslash separates directories, and SUB finds the existing Sub. The file itself is new,
  // so its name keeps the letter case given here.
  disk.writeFile("SUB\\New.Bas", {"a", "b"});
  EXPECT_EQ(disk.dir.read("Sub/New.Bas"), "a\r\nb\r\n");
  // The mode is what an ordinary creation gives: with a mask of 022, for example, 0666 becomes
  // 0644.
  EXPECT_EQ(modeOf(disk.path("Sub/New.Bas")) & 0777, 0666 & ~currentUmask());
}

TEST(DiskOutput, ASymbolicLinkStaysALink) {
  Disk disk;
  mkdir(disk.path("real").c_str(), 0777);
  disk.dir.write("real/target.bas", "old");
  chmod(disk.path("real/target.bas").c_str(), 0604);
  symlink("real/target.bas", disk.path("LINK.BAS").c_str());
  symlink("real/new.bas", disk.path("NEWLINK.BAS").c_str());

  disk.files.openOutput(disk.path("LINK.BAS"), kOut);
  disk.files.writeLine(kOut, "x");
  // The directory of the link gains no entry while the output is open. The temporary has to be in
  // "real", since a rename onto the link's own name would replace the link by a file.
  EXPECT_EQ(disk.dir.entries(), (std::vector<std::string>{"LINK.BAS", "NEWLINK.BAS", "real"}));
  EXPECT_EQ(entriesOf(disk.path("real")).size(), 2u)
      << "the temporary stands beside the link's target";
  disk.files.closeFile(kOut);
  EXPECT_TRUE(S_ISLNK(modeOf(disk.path("LINK.BAS"))));
  EXPECT_EQ(disk.dir.read("real/target.bas"), "x\r\n");
  EXPECT_EQ(modeOf(disk.path("real/target.bas")) & 0777, 0604u);

  disk.writeFile("NEWLINK.BAS", {"y"});  // a link to nothing yet gets its target made
  EXPECT_TRUE(S_ISLNK(modeOf(disk.path("NEWLINK.BAS"))));
  EXPECT_EQ(disk.dir.read("real/new.bas"), "y\r\n");
  EXPECT_EQ(entriesOf(disk.path("real")), (std::vector<std::string>{"new.bas", "target.bas"}));
}

TEST(DiskOutput, TheOpenInputIsRefusedHoweverItIsNamed) {
  Disk disk;
  mkdir(disk.path("sub").c_str(), 0777);
  disk.dir.write("in.bas", "10 END\r\n");
  symlink("in.bas", disk.path("SOFT.BAS").c_str());
  link(disk.path("in.bas").c_str(), disk.path("HARD.BAS").c_str());
  disk.files.openInput(disk.path("in.bas"), kIn);
  // The names reach one file by a symbolic link, a hard link, a detour through a directory,
  // another letter case and backslashes. The hard link has a path of its own that leads to no
  // other name, so comparing resolved paths would not catch it.
  for (std::string name :
       {"SOFT.BAS", "HARD.BAS", "./in.bas", "IN.BAS", "sub/../in.bas", "SUB\\..\\IN.BAS"}) {
    EXPECT_EQ(failureWords([&] { disk.files.openOutput(disk.path(name), kOut); }),
              "File already open")
        << name;
    // A refused open must leave the file number free. The output to other.bas below uses the same
    // number after all six refusals.
    EXPECT_FALSE(isOpen(disk.files, kOut));
  }
  EXPECT_EQ(disk.dir.read("in.bas"), "10 END\r\n");
  EXPECT_EQ(readLine(disk.files, kIn), "10 END");
  disk.writeFile("other.bas", {"x"});
  EXPECT_EQ(disk.dir.read("other.bas"), "x\r\n");
}

TEST(DiskOutput, RefusedTargets) {
  Disk disk;
  mkdir(disk.path("folder").c_str(), 0777);
  // Two files differ only in letter case, and TWIN.BAS matches both but neither exactly. There is
  // no ground to choose one, so the name is refused.
  disk.dir.write("twin.bas", "");
  disk.dir.write("TWIN.bas", "");
  struct Case {
    std::string name;
    const char* words;
  };
  const Case cases[] = {
      {disk.path("folder"), "Path/File access error"},
      {"/dev/null", "Path/File access error"},
      {disk.path("none/NEW.BAS"), "Path not found"},
      {disk.path("TWIN.BAS"), "Bad file name"},
      {disk.path("NEW") + std::string("\0.BAS", 5), "Bad file name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureWords([&] { disk.files.openOutput(c.name, kOut); }), c.words) << c.name;
    EXPECT_FALSE(isOpen(disk.files, kOut));
  }
  // The device must still be a device. A run as root could otherwise have put a plain file in its
  // place.
  EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
  EXPECT_EQ(disk.dir.entries(), (std::vector<std::string>{"TWIN.bas", "folder", "twin.bas"}));
}

TEST(DiskOutput, AFailedRenameLeavesNothingBehind) {
  Disk disk;
  disk.files.openOutput(disk.path("T.BAS"), kOut);
  disk.files.writeLine(kOut, "x");
  mkdir(disk.path("T.BAS").c_str(), 0777);  // the name is taken away before the end
  // A file cannot be renamed onto a directory, so the close fails at its last step. The entry
  // inside shows that the directory was not cleared to make room.
  disk.dir.write("T.BAS/keep", "k");
  EXPECT_EQ(failureWords([&] { disk.files.closeFile(kOut); }), "Path/File access error");
  EXPECT_EQ(disk.dir.entries(), std::vector<std::string>{"T.BAS"});
  EXPECT_EQ(disk.dir.read("T.BAS/keep"), "k");
}

TEST(DiskOutput, AFileSizeLimitIsADiskFullAndKeepsTheTarget) {
  Disk disk;
  disk.dir.write("OUT.BAS", "old");
  auto result = runInChild([&] {
    installSignalCleanup();  // SIGXFSZ ignored: the write fails instead of the process
    // The limit is 1000 bytes, and 1000 lines of 100 characters with their line ends come to
    // 102000. It holds for the whole process, and lowering the hard limit cannot be undone without
    // privilege, hence the child.
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    DiskFileSystem fs;
    LineFiles files(fs);
    files.openOutput(disk.path("OUT.BAS"), kOut);
    for (int i = 0; i < 1000; ++i) files.writeLine(kOut, std::string(100, 'z'));
    // Only the close is wrapped, so this is where the failure is expected, however many lines were
    // handed over before it.
    return failureWords([&] { files.closeFile(kOut); });
  });
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.report, "Disk full");
  EXPECT_EQ(disk.dir.read("OUT.BAS"), "old");
  EXPECT_EQ(disk.dir.entries(), std::vector<std::string>{"OUT.BAS"});
}

TEST(DiskOutput, AnEndingSignalRemovesTheTemporary) {
  // Also after an earlier output of the same process was put in place: that one's commit says
  // nothing about the next.
  for (bool earlierCommitted : {false, true}) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
      Disk disk;
      disk.dir.write("OUT.BAS", "old");
      auto result = runInChild([&] {
        installSignalCleanup();
        DiskFileSystem fs;
        LineFiles files(fs);
        // This output is closed without a line, which still puts an empty EARLIER.BAS in place. It
        // must survive the signal, while the temporary of the second output must go.
        if (earlierCommitted) {
          files.openOutput(disk.path("EARLIER.BAS"), kOut);
          files.closeFile(kOut);
        }
        files.openOutput(disk.path("OUT.BAS"), kOut);
        files.writeLine(kOut, std::string(100000, 'z'));
        raise(sig);
        // Reached only if the signal does not end the process; the report would then hold these
        // words in place of nothing.
        return std::string("still running");
      });
      SCOPED_TRACE(::testing::Message()
                   << "signal " << sig << ", earlier commit " << earlierCommitted);
      EXPECT_FALSE(result.finished);
      EXPECT_EQ(result.status, 128 + sig);
      EXPECT_EQ(result.report, "");
      EXPECT_EQ(disk.dir.read("OUT.BAS"), "old");
      std::vector<std::string> left{"OUT.BAS"};
      if (earlierCommitted) left.insert(left.begin(), "EARLIER.BAS");
      EXPECT_EQ(disk.dir.entries(), left);
    }
  }
}

// Refusals for another user's entries and for flagged files carry their reason with them.
TEST(DiskFiles, RefusedTargetsSayWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs entries of another user: run as root";
  Disk disk;
  // In a sticky directory an entry may be renamed or removed only by its own owner, the
  // directory's owner or root.
  chmod(disk.dir.path().c_str(), 01777);
  disk.dir.write("roots.bas", "");
  // Writable by all, so that the mode gives no ground for refusal and the sticky bit is the only
  // one left.
  chmod(disk.path("roots.bas").c_str(), 0666);
  symlink("roots.bas", disk.path("theirs.bas").c_str());
  // lchown changes the owner of the link itself; chown would follow it and give away roots.bas.
  lchown(disk.path("theirs.bas").c_str(), 65534, 65534);
  // The link leads back to the same directory, so theirdir/roots.bas is root's own file reached
  // through another user's link. It shows that links in the middle of a path are checked as well
  // as one at its end.
  symlink(".", disk.path("theirdir").c_str());
  lchown(disk.path("theirdir").c_str(), 65534, 65534);
  disk.dir.write("append.bas", "");
  disk.dir.write("fixed.bas", "");
  // Both flags are declared after the disk, so these objects are destroyed before its scratch
  // directory is.
  testing::InodeFlag appendOnly(disk.path("append.bas"), FS_APPEND_FL);
  testing::InodeFlag immutable(disk.path("fixed.bas"), FS_IMMUTABLE_FL);
  struct Case {
    const char* name;
    bool unprivileged;
    int flagError;  // a flag that could not be set skips its case
    const char* refusal;
  };
  const Case cases[] = {
      {"theirs.bas", false, 0, "Permission denied: a link of another user in a sticky directory"},
      {"theirdir/roots.bas", false, 0,
       "Permission denied: a link of another user in a sticky directory"},
      {"roots.bas", true, 0, "Permission denied: another user's file in a sticky directory"},
      {"append.bas", false, appendOnly.error(), "Permission denied: append-only file"},
      {"fixed.bas", false, immutable.error(), "Permission denied: immutable file"},
  };
  for (const auto& c : cases) {
    if (c.flagError != 0) {
      std::cout << c.name << ": skipped, the flag cannot be set here\n";
      continue;
    }
    auto result = runInChild(
        [&] {
          DiskFileSystem fs;
          try {
            // The output is created directly on the file system here, because the test needs the
            // failure's reason and not only its words.
            fs.createOutput(FileName(disk.path(c.name)), FileIdentity());
          } catch (const Failure& failure) {
            return std::string(failure.what()) + ": " + failure.reason();
          }
          return std::string("no failure");
        },
        10, c.unprivileged);
    EXPECT_EQ(result.report, c.refusal) << c.name;
  }
  // All five entries and no other: a refusal must come without a temporary left behind.
  EXPECT_EQ(disk.dir.entries(), (std::vector<std::string>{"append.bas", "fixed.bas", "roots.bas",
                                                          "theirdir", "theirs.bas"}));
}

}  // namespace
}  // namespace tolvane

namespace tolvane {
namespace {

// Through the real binary: refused files and a replaced target.

using testing::runBinary;
using testing::TempDir;

const char kProgram[] = "10 PRINT 1\r\n20 GOTO 10\r\n";

TEST(DiskFilesThroughTheBinary, RefusedFilesStopTheRunAndLeaveEveryFileAsItWas) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"none", "out"}, "Cannot open input file"},
      {{"folder.bas", "out"}, "Cannot open input file"},
      {{"fifo", "out"}, "Cannot open input file"},
      {{"in", "in"}, "Cannot create output file"},
      {{"in", "./IN.BAS"}, "Cannot create output file"},
      {{"in", "soft"}, "Cannot create output file"},
      {{"in", "hard"}, "Cannot create output file"},
      {{"in", "nodir/out"}, "Cannot create output file"},
      {{"in", "folder.bas"}, "Cannot create output file"},
      {{"bad", "old"}, "error(s) found"},
  };
  for (const auto& c : cases) {
    std::string row = c.arguments[0] + " " + c.arguments[1];
    // Each row gets a fresh directory, so damage done by one run cannot hide in or spoil the next.
    TempDir dir;
    dir.write("IN.BAS", kProgram);
    dir.write("BAD.BAS", "10 GOTO 99\r\n");
    dir.write("OLD.BAS", std::string(10000, 'o'));
    mkdir(dir.file("FOLDER.BAS").c_str(), 0777);
    mkfifo(dir.file("FIFO.BAS").c_str(), 0666);
    symlink("IN.BAS", dir.file("SOFT.BAS").c_str());
    link(dir.file("IN.BAS").c_str(), dir.file("HARD.BAS").c_str());
    // Taken after the setup and before the run: equal lists show that nothing was added, removed
    // or renamed, temporaries included.
    const std::vector<std::string> before = dir.entries();
    auto result = runBinary(dir.path(), c.arguments, "", 5);  // a blocking open is killed
    EXPECT_EQ(result.status, 1) << row << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << row << "\n" << result.output;
    EXPECT_EQ(dir.entries(), before) << row;
    EXPECT_EQ(dir.read("IN.BAS"), kProgram) << row;
    EXPECT_EQ(dir.read("OLD.BAS"), std::string(10000, 'o')) << row;
  }
}

TEST(DiskFilesThroughTheBinary, ASuccessfulRunReplacesTheTargetAndKeepsItsMode) {
  TempDir dir;
  dir.write("in.bas", "10 PRINT \"x\"\r\n");
  dir.write("OLD.BAS", std::string(10000, 'o'));
  chmod(dir.file("OLD.BAS").c_str(), 0640);
  auto result = runBinary(dir.path(), {"in", "old"});
  EXPECT_EQ(result.status, 0) << result.output;
  // The new text is 12 bytes against 10000 before, so equality also shows that nothing of the old
  // file remains.
  EXPECT_EQ(dir.read("OLD.BAS"), "\tprint \"x\"\r\n");
  struct stat st;
  ASSERT_EQ(stat(dir.file("OLD.BAS").c_str(), &st), 0);
  // The mask 07777 takes in the set-user, set-group and sticky bits besides the nine permission
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OLD.BAS", "in.bas"}));
}

// One run over an old output with the mode in before, and the mode expected on the new file in
// after. The two flags together decide whether the run can keep the owner.
struct KeptModeCase {
  const char* name;
  mode_t before;
  bool unprivileged;  // run as user nobody
  bool ownFile;       // on a file of nobody's, else of root's: then the owner cannot be kept
  mode_t after;
};

// All mode bits go over to the new file with its owner; when the owner cannot be kept, the set-
// user and set-group bits stay behind with the old one. An ordinary owner keeps them too, as
// the mode is set after the writes, which would clear them.
TEST(DiskFilesThroughTheBinary, TheNewFileKeepsTheModeBitsItsOwnerAllows) {
  // In the row where the owner is not kept, 07777 loses 04000 and 02000 and becomes 01777: the
  // sticky bit and the permissions stay.
  const KeptModeCase cases[] = {
      {"owner kept", 07755, false, false, 07755},
      {"owner kept, no special bits", 0604, false, false, 0604},
      {"owner not kept", 07777, true, false, 01777},
      {"ordinary owner, set-user", 04755, true, true, 04755},
      {"ordinary owner, set-group", 02755, true, true, 02755},
      {"ordinary owner, both", 06666, true, true, 06666},
      {"ordinary owner, all", 07777, true, true, 07777},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // The user nobody must be able to create and rename entries here and to read the input, or the
    // run would fail before any mode is kept.
    chmod(dir.path().c_str(), 0777);
    dir.write("in.bas", "10 PRINT \"x\"\r\n");
    chmod(dir.file("in.bas").c_str(), 0644);
    dir.write("OLD.BAS", "old\r\n");
    // The owner is changed before the mode is set, because a change of owner can clear the
    // set-user and set-group bits.
    if (c.ownFile && geteuid() == 0) {
      ASSERT_EQ(chown(dir.file("OLD.BAS").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(dir.file("OLD.BAS").c_str(), c.before), 0);
    testing::BinaryOptions options;
    options.unprivileged = c.unprivileged;
    auto result = runBinary(dir.path(), {"in", "old"}, options);
    // A row for user nobody means something only when root started the test and could change user.
    // Otherwise it is skipped by itself and the other rows still count.
    if (result.status == testing::kCannotDropPrivileges || (c.unprivileged && geteuid() != 0)) {
      std::cout << c.name << ": skipped, the run cannot become user nobody\n";
      continue;
    }
    EXPECT_EQ(result.status, 0) << c.name << "\n" << result.output;
    struct stat st;
    ASSERT_EQ(stat(dir.file("OLD.BAS").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.after) << c.name << ": " << std::oct << (st.st_mode & 07777);
  }
}

// In a sticky directory a file of another user may not be replaced: refused before the
// conversion, as an output that cannot be created.
TEST(DiskFilesThroughTheBinary, AnotherUsersFileInAStickyDirectoryIsRefusedAtOnce) {
  if (geteuid() != 0) GTEST_SKIP() << "needs a file of another user: run as root";
  TempDir dir;
  // Root owns both the directory and the old file, so user nobody is neither of the owners that
  // the sticky bit lets through.
  ASSERT_EQ(chmod(dir.path().c_str(), 01777), 0);
  dir.write("in.bas", kProgram);
  chmod(dir.file("in.bas").c_str(), 0644);
  dir.write("OLD.BAS", "old\r\n");
  chmod(dir.file("OLD.BAS").c_str(), 0666);  // writable by all: only the sticky bit protects it
  testing::BinaryOptions options;
  options.unprivileged = true;
  // Named exactly: in other letter case another user's file here is no match at all.
  auto result = runBinary(dir.path(), {"in", "OLD.BAS"}, options);
  if (result.status == testing::kCannotDropPrivileges)
    GTEST_SKIP() << "root cannot become user nobody here";
  EXPECT_EQ(result.status, 1) << result.output;
  // This message belongs to creating the output. It shows that the run stopped there and not
  // later, when the finished file would be put in place.
  EXPECT_NE(result.output.find("ERROR: Cannot create output file"), std::string::npos)
      << result.output;
  EXPECT_EQ(dir.read("OLD.BAS"), "old\r\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"OLD.BAS", "in.bas"}));
}

}  // namespace
}  // namespace tolvane
