// The real binary under faults and hostile input: each run ends with its message and exit status,
// within a time bound, and loses nothing (the input unchanged, an older output intact, no
// temporary file left behind).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "shell/file_scene.h"
#include "support/file_attributes.h"
#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/sanitized.h"

namespace tolvane {
namespace {

using testing::BinaryOptions;
using testing::BinaryResult;
using testing::expectSameEntries;
using testing::kSanitized;
using testing::numberedLines;
using testing::olderOutput;
using testing::RunningBinary;
using testing::Scene;
using testing::snapshot;
using testing::TempDir;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A temporary output file beside the older one: Pass 3 has begun.
bool pass3HasBegun(const TempDir& dir) {
  for (const auto& name : dir.entries()) {
    if (name == "IN.BAS" || name == "OUT.BAS") continue;
    struct stat st;
    if (lstat(dir.file(name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  }
  return false;
}

TEST(Faults, FileSizeLimitDuringPass3EndsWithDiskFull) {
  Scene scene(numberedLines(2000, " PRINT \"" + std::string(200, 'x') + "\""));
  auto before = snapshot(scene.dir);
  BinaryOptions options;
  options.fileSizeLimit = 100000;  // the new file would be about 430 000 bytes
  auto result = scene.run(options);
  EXPECT_EQ(result.status, 2) << result.output;
  EXPECT_TRUE(contains(result.output, "Disk full in Pass 3")) << result.output;
  EXPECT_FALSE(contains(result.output, "Processing finished OK!"));
  expectSameEntries(before, snapshot(scene.dir));
}

TEST(Faults, ReadOnlyOutputDirectoryRefusesTheOutput) {
  Scene scene(numberedLines(3, " PRINT 1"));
  auto before = snapshot(scene.dir);
  // Root ignores permission bits, so a run started by root drops to user nobody first.
  ASSERT_EQ(chmod(scene.dir.path().c_str(), 0555), 0);
  BinaryOptions options;
  options.unprivileged = true;
  auto result = scene.run(options);
  chmod(scene.dir.path().c_str(), 0700);
  if (result.status == testing::kCannotDropPrivileges)
    GTEST_SKIP() << "running as root, and root cannot become user nobody here";
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(contains(result.output, "ERROR: Cannot create output file")) << result.output;
  expectSameEntries(before, snapshot(scene.dir));
}

struct SignalCase {
  const char* name;
  int signal;
  int status;
};

class SignalDuringPass3 : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalDuringPass3, RemovesTheTemporaryFileAndKeepsTheOlderOutput) {
  Scene scene(
      numberedLines(50, " FOR I=1 TO 9: IF A THEN PRINT \"X:Y\" ELSE GOSUB 10: NEXT I: A=1 ' " +
                            std::string(3800, 'r')));
  auto before = snapshot(scene.dir);
  bool sent = false;
  BinaryOptions options;
  // In display mode the space holds the run behind Pass 3's first line, its new file open: the
  // signal comes during Pass 3 however fast the run is and however late this process looks.
  options.input = " ";
  options.holdInputOpen = true;
  options.watch = [&](RunningBinary& running) {
    if (sent || !pass3HasBegun(scene.dir)) return;
    running.signal(GetParam().signal);
    sent = true;
  };
  auto result = runBinary(scene.dir.path(), {"IN.BAS", "OUT.BAS", "/D"}, options);
  ASSERT_TRUE(sent) << result.output;
  EXPECT_EQ(result.status, GetParam().status) << result.output;
  EXPECT_FALSE(contains(result.output, "Processing finished OK!"));
  expectSameEntries(before, snapshot(scene.dir));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignalDuringPass3,
    ::testing::Values(SignalCase{"Interrupt", SIGINT, 130}, SignalCase{"Terminate", SIGTERM, 143},
                      SignalCase{"HangUp", SIGHUP, 129}, SignalCase{"Quit", SIGQUIT, 131},
                      // The C library keeps these two for its threads.
                      SignalCase{"ThreadSignal32", 32, 160}, SignalCase{"ThreadSignal33", 33, 161}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct SameFileCase {
  const char* name;
  // Makes the second name of the input in dir; gives the name to pass as the output.
  std::string (*secondName)(const TempDir& dir);
};

class OutputNamedAsInput : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(OutputNamedAsInput, IsRefusedAndTheInputStaysAsItWas) {
  TempDir dir;
  dir.write("prog.bas", numberedLines(3, " PRINT 1: GOTO 10"));
  std::string output = GetParam().secondName(dir);
  auto before = snapshot(dir);
  auto result = testing::runBinary(dir.path(), {"PROG.BAS", output}, "", 10);
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(contains(result.output, "Pass 3")) << result.output;
  EXPECT_TRUE(contains(result.output, "ERROR: Cannot create output file")) << result.output;
  expectSameEntries(before, snapshot(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OutputNamedAsInput,
    ::testing::Values(
        SameFileCase{"SymbolicLink",
                     [](const TempDir& dir) {
                       EXPECT_EQ(symlink("prog.bas", dir.file("link.bas").c_str()), 0);
                       return std::string("LINK.BAS");
                     }},
        SameFileCase{"HardLink",
                     [](const TempDir& dir) {
                       EXPECT_EQ(link(dir.file("prog.bas").c_str(), dir.file("hard.bas").c_str()),
                                 0);
                       return std::string("HARD.BAS");
                     }},
        SameFileCase{"OtherLetterCase", [](const TempDir&) { return std::string("Prog.Bas"); }}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct NotAFileCase {
  const char* name;
  // Makes the input in dir; gives the name to pass.
  std::string (*make)(const TempDir& dir);
};

class InputThatIsNoFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(InputThatIsNoFile, IsRefusedAtOnce) {
  Scene scene("");
  std::string input = GetParam().make(scene.dir);
  auto before = snapshot(scene.dir);
  auto result = testing::runBinary(scene.dir.path(), {input, "OUT.BAS"}, "", 10);
  ASSERT_NE(result.status, -1) << "no end within 10 seconds";
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(contains(result.output, "ERROR: Cannot open input file")) << result.output;
  expectSameEntries(before, snapshot(scene.dir));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InputThatIsNoFile,
    ::testing::Values(NotAFileCase{"Directory",
                                   [](const TempDir& dir) {
                                     EXPECT_EQ(mkdir(dir.file("DIR.BAS").c_str(), 0755), 0);
                                     return std::string("DIR.BAS");
                                   }},
                      NotAFileCase{"Fifo",
                                   [](const TempDir& dir) {
                                     EXPECT_EQ(mkfifo(dir.file("FIFO.BAS").c_str(), 0644), 0);
                                     return std::string("FIFO.BAS");
                                   }},
                      NotAFileCase{"DevZeroThroughLink",
                                   [](const TempDir& dir) {
                                     EXPECT_EQ(symlink("/dev/zero", dir.file("ZERO.BAS").c_str()),
                                               0);
                                     return std::string("ZERO.BAS");
                                   }},
                      // Backslashes separate directories too, and keep the name free of "/D".
                      NotAFileCase{"DevZeroByPath",
                                   [](const TempDir&) { return std::string("\\dev\\zero"); }}),
    [](const auto& instance) { return std::string(instance.param.name); });

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string randomBytes(size_t n, bool withEndOfFileByte) {
  std::mt19937 random(20261222);
  std::string bytes;
  while (bytes.size() < n) {
    char b = static_cast<char>(random() & 0xFF);
    if (b != '\x1a' || withEndOfFileByte) bytes.push_back(b);
  }
  return bytes;
}

struct HostileCase {
  const char* name;
  std::string input;
  int status;
  // Words the run must show.
  const char* words;
  // The new file it must write, when that is known.
  std::optional<std::string> newFile = std::nullopt;
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsWithItsMessageAndLosesNothing) {
  Scene scene(GetParam().input);
  auto before = snapshot(scene.dir);
  BinaryOptions options;
  options.timeoutSeconds = 60;
  auto result = scene.run(options);
  EXPECT_EQ(result.status, GetParam().status) << result.output;
  EXPECT_TRUE(contains(result.output, GetParam().words)) << result.output;
  if (result.status == 0) {
    scene.expectOnlyOutputReplaced(before);
    if (GetParam().newFile) {
      EXPECT_EQ(scene.dir.read("OUT.BAS"), *GetParam().newFile);
    }
  } else {
    EXPECT_FALSE(contains(result.output, "Processing finished OK!"));
    expectSameEntries(before, snapshot(scene.dir));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileInput,
    ::testing::Values(
        HostileCase{"LineOf40000Bytes", "10 PRINT \"" + std::string(40000, 'a') + "\"\r\n", 2,
                    "String too long in Pass 1, input line 1"},
        // Each comma of the NEXT list becomes ": next ": 32 009 bytes grow to about 128 000.
        // Each comma of the NEXT list becomes ": next ": 32 007 bytes grow to about 128 000.
        HostileCase{"LineGrowingPast32767InPass3", "10 NEXT I" + repeated(",I", 15999) + "\r\n", 2,
                    "String too long in Pass 3, input line 1"},
        HostileCase{"EightThousandLines", numberedLines(8000, " GOTO 10"), 0,
                    "Processing finished OK!"},
        HostileCase{"EightThousandAndOneLines", numberedLines(8001, " GOTO 10"), 1,
                    "Input file too large (more than 8000 lines): Aborting process"},
        HostileCase{"RandomBytes", randomBytes(65536, false), 0, "Processing finished OK!"},
        HostileCase{"RandomBytesEndingAtAByte26", randomBytes(65536, true), 0,
                    "Processing finished OK!"},
        HostileCase{"OnlyByte26", std::string(1000, '\x1a'), 0, "Number of lines: 0", ""},
        HostileCase{"OnlyNulBytes", std::string(1000, '\0'), 0, "Number of lines: 1", ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A line, a hole of 2 GiB (NULs the file system does not store) and what follows: the NULs are
// dropped as they are read, so the run takes little memory and time, and still reads what
// stands behind them.
TEST(Faults, AHoleOfNulBytesIsReadInLittleMemoryAndTime) {
  struct Case {
    std::string behind;
    const char* lines;
    std::string sameAs;  // a file without the hole that converts to the same new file
  };
  const Case cases[] = {
      {"", "Number of lines: 2", "10 GOTO 10\r\n\r\n"},
      {"20 PRINT 2\r\n", "Number of lines: 2", "10 GOTO 10\r\n20 PRINT 2\r\n"},
  };
  for (const auto& c : cases) {
    Scene scene("10 GOTO 10\r\n");
    std::filesystem::resize_file(scene.dir.file("IN.BAS"), 2ull << 30);
    {
      FILE* in = fopen(scene.dir.file("IN.BAS").c_str(), "ab");
      ASSERT_NE(in, nullptr);
      fputs(c.behind.c_str(), in);
      fclose(in);
    }
    BinaryOptions options;
    options.timeoutSeconds = 30;
    if (!kSanitized) options.addressSpaceLimit = 256ll << 20;
    auto began = std::chrono::steady_clock::now();
    auto result = scene.run(options);
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(result.status, 0) << result.output << result.errors;
    EXPECT_TRUE(contains(result.output, c.lines)) << result.output;
    if (!kSanitized) {
      EXPECT_LT(took, std::chrono::seconds(10));
    }
    EXPECT_EQ(scene.dir.entries(), (std::vector<std::string>{"IN.BAS", "OUT.BAS"}));
    Scene plain(c.sameAs);
    ASSERT_EQ(plain.run().status, 0);
    EXPECT_EQ(scene.dir.read("OUT.BAS"), plain.dir.read("OUT.BAS"));
  }
}

// A first line of 160 MB is too long once it passes the longest text: the run stops there, in
// little memory, instead of holding the line whole (or running out of memory) first.
TEST(Faults, AHugeLineIsGivenUpOnceItIsTooLong) {
  Scene scene("10 REM ");
  {
    FILE* in = fopen(scene.dir.file("IN.BAS").c_str(), "ab");
    ASSERT_NE(in, nullptr);
    const std::string block(1 << 20, 'A');
    for (int i = 0; i < 160; ++i)
      ASSERT_EQ(fwrite(block.data(), 1, block.size(), in), block.size());
    fclose(in);
  }
  auto before = snapshot(scene.dir);
  BinaryOptions options;
  options.timeoutSeconds = 30;
  if (!kSanitized) options.addressSpaceLimit = 256ll << 20;
  auto result = scene.run(options);
  EXPECT_EQ(result.status, 2) << result.output << result.errors;
  EXPECT_TRUE(contains(result.output, "String too long in Pass 1, input line 1")) << result.output;
  expectSameEntries(before, snapshot(scene.dir));
}

// A program larger than the input's read buffer, so that whatever else reads the input file's
// descriptor takes bytes the conversion then misses.
const std::string kDisplayProgram = numberedLines(
    200, " FOR I=1 TO 2: IF A THEN 10 ELSE PRINT \"A:B\": NEXT I ' " + std::string(500, 'x'));

std::string plainConversion() {
  Scene scene(kDisplayProgram);
  auto result = scene.run();
  EXPECT_EQ(result.status, 0) << result.output;
  return scene.dir.read("OUT.BAS");
}

TEST(Faults, DisplayModeWithStandardInputClosedConvertsAsWithout) {
  Scene scene(kDisplayProgram);
  auto before = snapshot(scene.dir);
  BinaryOptions options;
  options.stdinClosed = true;
  options.timeoutSeconds = 20;
  auto result = testing::runBinary(scene.dir.path(), {"IN.BAS", "OUT.BAS/d"}, options);
  ASSERT_NE(result.status, -1) << "no end within 20 seconds";
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(contains(result.output, "Processing finished OK!")) << result.output;
  EXPECT_TRUE(contains(result.output, "10 FOR I=1 TO 2")) << "no echo of the input lines";
  scene.expectOnlyOutputReplaced(before);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == plainConversion());
}

TEST(Faults, DisplayModePausedWhenStandardInputEndsGoesOnToTheEnd) {
  Scene scene(kDisplayProgram);
  auto before = snapshot(scene.dir);
  bool closed = false, pausedAtClose = false;
  BinaryOptions options;
  options.input = " ";  // the space bar: pause after the first line
  options.holdInputOpen = true;
  options.timeoutSeconds = 20;
  options.watch = [&](RunningBinary& running) {
    if (closed || !contains(running.output(), "10 FOR I=1 TO 2")) return;
    pausedAtClose = !contains(running.output(), "20 FOR I=1 TO 2");
    running.closeInput();
    closed = true;
  };
  auto result = testing::runBinary(scene.dir.path(), {"IN.BAS", "OUT.BAS/d"}, options);
  ASSERT_NE(result.status, -1) << "still paused 20 seconds after standard input ended";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(pausedAtClose) << "the space bar did not pause the run";
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(contains(result.output, "Processing finished OK!")) << result.output;
  scene.expectOnlyOutputReplaced(before);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == plainConversion());
}

TEST(Faults, StandardOutputClosedConvertsAsWithout) {
  Scene scene(kDisplayProgram);
  auto before = snapshot(scene.dir);
  BinaryOptions options;
  options.stdoutClosed = true;
  options.timeoutSeconds = 20;
  auto result = scene.run(options);
  ASSERT_NE(result.status, -1) << "no end within 20 seconds";
  EXPECT_EQ(result.status, 0);
  scene.expectOnlyOutputReplaced(before);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == plainConversion());
}

// One Ctrl+C while the run waits to write to a pipe nobody reads (`tolvane BIG OUT /d | sleep 6`)
// ends it as a break ends a wait for a key: status 130, the note on standard error, nothing left.
TEST(Faults, ABreakEndsAWriteToAFullPipe) {
  Scene scene(numberedLines(3000, " PRINT \"" + std::string(100, 'x') + "\": GOTO 10"));
  auto before = snapshot(scene.dir);
  int out[2], err[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(err, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, scene.dir.path().c_str());
  std::string program = TOLVANE_BINARY, input = "IN.BAS", output = "OUT.BAS", display = "/D";
  char* argv[] = {program.data(), input.data(), output.data(), display.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  // Pass 3 writes its new file and echoes its lines into a pipe that has filled up.
  const int capacity = fcntl(out[0], F_GETPIPE_SZ);
  bool full = false;
  for (int wait = 0; wait < 2000 && !full; ++wait) {
    int queued = 0;
    ioctl(out[0], FIONREAD, &queued);
    // A row that does not fit whole waits: the pipe is full less a little.
    full = queued > capacity - PIPE_BUF && pass3HasBegun(scene.dir);
    if (!full) usleep(10000);
  }
  EXPECT_TRUE(full) << "the pipe never filled during Pass 3";
  usleep(200000);  // the write waits by now
  kill(pid, SIGINT);
  int status = -1;
  for (int wait = 0; wait < 1000 && waitpid(pid, &status, WNOHANG) == 0; ++wait) usleep(10000);
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the break did not end the run within 10 seconds";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  char words[256] = {};
  EXPECT_EQ(read(err[0], words, sizeof words - 1), 17);
  EXPECT_STREQ(words, "tolvane: *Break*\n");
  close(out[0]);
  close(err[0]);
  expectSameEntries(before, snapshot(scene.dir));
}

// Stopped with Ctrl+Z at a prompt and put in the background, the run stops again as soon as it
// is continued, taking the terminal back; a SIGTERM sent meanwhile still ends it.
TEST(Faults, StoppedInTheBackgroundEndsOnTerminateAndContinue) {
  Scene scene(numberedLines(3, " PRINT 1"));
  auto before = snapshot(scene.dir);
  testing::PtyRun run(testing::PtyRun::AsJob{}, scene.dir.path(), {});
  ASSERT_TRUE(run.waitForText("[*.BAS]")) << run.output();  // the prompt
  run.type("\x1a");
  ASSERT_TRUE(run.waitForStop()) << "Ctrl+Z did not stop it";
  run.moveJobToBackground();
  kill(run.pid(), SIGTERM);
  kill(run.pid(), SIGCONT);
  EXPECT_EQ(run.wait(), 143) << run.output();
  EXPECT_TRUE(testing::sameModes(run.modes(), run.initialModes()));
  expectSameEntries(before, snapshot(scene.dir));
}

// Any signal that ends the process gives the terminal back first, the crash signals too (which
// then end it as their default would).
TEST(Faults, EverySignalThatEndsTheRunGivesTheTerminalBack) {
  const int signals[] = {SIGUSR1,  SIGUSR2,  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                         SIGSYS,   SIGIO,    SIGPWR,  SIGSTKFLT, 32,      33,
                         SIGRTMIN, SIGRTMAX, SIGTRAP, SIGABRT};
  for (int sig : signals) {
    TempDir dir;
    testing::PtyRun run(dir.path(), {});
    ASSERT_TRUE(run.waitForText("[*.BAS]")) << run.output();  // the prompt, keys in hand
    ASSERT_FALSE(testing::sameModes(run.modes(), run.initialModes())) << "modes not taken";
    kill(run.pid(), sig);
    EXPECT_EQ(run.wait(), 128 + sig) << "signal " << sig;
    EXPECT_TRUE(testing::sameModes(run.modes(), run.initialModes())) << "signal " << sig;
  }
}

// Memory runs out at every point of a run in turn: the address space it may have grows in small
// steps from less than the program needs to load to more than the run needs. Each end is the
// loader's refusal, "Out of memory" with status 2 (on standard error when the console cannot
// show it), or the finished run; never a crash, and nothing lost.
TEST(Faults, MemoryRunningOutAnywhereEndsAsOutOfMemory) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  const std::string input =
      numberedLines(4000, " IF A THEN PRINT \"X:Y\" ELSE GOSUB 10 ' " + std::string(100, 'r'));
  constexpr long long kStep = 16 * 1024;
  int loaderRefused = 0, outOfMemory = 0;
  bool finished = false;
  for (long long limit = 4 * 1024 * 1024; !finished && limit < 64 * 1024 * 1024; limit += kStep) {
    Scene scene(input);
    auto before = snapshot(scene.dir);
    BinaryOptions options;
    options.addressSpaceLimit = limit;
    auto result = scene.run(options);
    std::string row = "limit " + std::to_string(limit) + ": status " +
                      std::to_string(result.status) + "\n" + result.output + result.errors;
    // The dynamic loader's own refusal: the program never started.
    if (result.status == 127 && result.output.empty()) {
      ++loaderRefused;
      expectSameEntries(before, snapshot(scene.dir));
      continue;
    }
    if (result.status == 0) {
      finished = true;
      scene.expectOnlyOutputReplaced(before);
      EXPECT_TRUE(contains(result.output, "Processing finished OK!")) << row;
      continue;
    }
    ++outOfMemory;
    ASSERT_EQ(result.status, 2) << row;
    EXPECT_TRUE(contains(result.output + result.errors, "Out of memory")) << row;
    expectSameEntries(before, snapshot(scene.dir));
  }
  EXPECT_TRUE(finished) << "no limit let the run finish";
  EXPECT_GT(outOfMemory, 0) << "memory never ran out inside the program";
  std::cout << loaderRefused << " limits refused by the loader, " << outOfMemory
            << " out of memory\n";
}

// Two users on one machine: the tests run as root, and each run is root's or, unprivileged,
// user nobody's. The other user's entries are laid by root and handed over.

constexpr uid_t kNobody = 65534;  // the user (and group) an unprivileged run becomes

#define REQUIRE_TWO_USERS()                                                 \
  do {                                                                      \
    if (geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root"; \
  } while (0)

uid_t callerOf(bool unprivileged) { return unprivileged ? kNobody : 0; }

// Hands path (not what a link points to) to user and the group of the same number.
void handOver(const std::string& path, uid_t user) {
  EXPECT_EQ(lchown(path.c_str(), user, user), 0) << path;
}

const std::string kProgram = numberedLines(3, " PRINT 1: GOTO 10");

const std::string& convertedProgram() {
  static const std::string converted = [] {
    Scene scene(kProgram);
    EXPECT_EQ(scene.run().status, 0);
    return scene.dir.read("OUT.BAS");
  }();
  return converted;
}

BinaryResult runAs(bool unprivileged, const std::string& cwd,
                   const std::vector<std::string>& args) {
  BinaryOptions options;
  options.unprivileged = unprivileged;
  return testing::runBinary(cwd, args, options);
}

// The caller's folder with the input and a file of the caller's to be kept, and a folder shared
// with the other user, both in the same temporary folder, so that each is named from the other
// by ../ and its own name.
struct SharedFolders {
  SharedFolders(bool unprivileged, uid_t sharedOwner, mode_t sharedMode) {
    home.write("IN.BAS", kProgram);
    home.write("THESIS.BAS", olderOutput());
    chmod(home.path().c_str(), 0755);
    chmod(home.file("IN.BAS").c_str(), 0644);
    handOver(home.path(), callerOf(unprivileged));
    handOver(home.file("THESIS.BAS"), callerOf(unprivileged));
    handOver(shared.path(), sharedOwner);
    chmod(shared.path().c_str(), sharedMode);
  }
  std::string fromHome(const std::string& name) const {
    return "../" + shared.path().substr(shared.path().rfind('/') + 1) + "/" + name;
  }
  std::string fromShared(const std::string& name) const {
    return "../" + home.path().substr(home.path().rfind('/') + 1) + "/" + name;
  }
  TempDir home, shared;
};

struct LinkCase {
  const char* name;
  bool unprivileged;
  uid_t folderOwner;
  mode_t folderMode;
  uid_t linkOwner;
  bool behindOwnLink;  // OUT.BAS is the caller's link to the one tested, HOP.BAS
  bool followed;
  bool toTheFolder = false;  // the link is HOME, to the caller's folder: the output HOME/THESIS.BAS
};

class LinkInASharedFolder : public ::testing::TestWithParam<LinkCase> {};

// The output named through a link to the caller's THESIS.BAS: followed only where the kernel's
// rule for links in sticky folders all may write to would follow it, whatever the system's
// setting of that rule; else refused before Pass 3 and nothing changes.
TEST_P(LinkInASharedFolder, IsFollowedOnlyAsTheKernelsRuleSays) {
  REQUIRE_TWO_USERS();
  const auto& c = GetParam();
  SharedFolders folders(c.unprivileged, c.folderOwner, c.folderMode);
  const std::string tested = c.toTheFolder ? "HOME" : c.behindOwnLink ? "HOP.BAS" : "OUT.BAS";
  const std::string target = c.toTheFolder ? folders.home.path() : folders.home.file("THESIS.BAS");
  ASSERT_EQ(symlink(target.c_str(), folders.shared.file(tested).c_str()), 0);
  handOver(folders.shared.file(tested), c.linkOwner);
  if (c.behindOwnLink) {
    ASSERT_EQ(symlink("HOP.BAS", folders.shared.file("OUT.BAS").c_str()), 0);
    handOver(folders.shared.file("OUT.BAS"), callerOf(c.unprivileged));
  }
  auto home = snapshot(folders.home), shared = snapshot(folders.shared);
  auto result = runAs(c.unprivileged, folders.home.path(),
                      {"IN.BAS", folders.fromHome(c.toTheFolder ? "HOME/THESIS.BAS" : "OUT.BAS")});
  if (result.status == testing::kCannotDropPrivileges) GTEST_SKIP() << "cannot become nobody";
  expectSameEntries(shared, snapshot(folders.shared));
  if (c.followed) {
    EXPECT_EQ(result.status, 0) << result.output;
    home["THESIS.BAS"] = convertedProgram();
  } else {
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(contains(result.output, "ERROR: Cannot create output file")) << result.output;
  }
  expectSameEntries(home, snapshot(folders.home));
}

INSTANTIATE_TEST_SUITE_P(
    TwoUsers, LinkInASharedFolder,
    ::testing::Values(
        LinkCase{"AnotherUsersLink", false, 0, 01777, kNobody, false, false},
        LinkCase{"AnotherUsersLinkBehindTheCallersOwn", false, 0, 01777, kNobody, true, false},
        LinkCase{"TheCallersOwnLink", false, 0, 01777, 0, false, true},
        LinkCase{"TheFolderOwnersLink", false, kNobody, 01777, kNobody, false, true},
        LinkCase{"AFolderWithoutTheStickyBit", false, 0, 0777, kNobody, false, true},
        LinkCase{"AStickyFolderOnlyItsGroupWrites", false, 0, 01775, kNobody, false, true},
        LinkCase{"UnprivilegedFollowsTheFolderOwnersLink", true, 0, 01777, 0, false, true},
        // Owning the folder is not owning the link: the link's owner must own the folder.
        LinkCase{"UnprivilegedInItsOwnFolderRefusesRootsLink", true, kNobody, 01777, 0, false,
                 false},
        // A link among the output's folders is held to the same rule.
        LinkCase{"AnotherUsersLinkToTheCallersFolder", false, 0, 01777, kNobody, false, false,
                 true},
        LinkCase{"TheCallersOwnLinkToItsFolder", false, 0, 01777, 0, false, true, true},
        LinkCase{"UnprivilegedFollowsTheFolderOwnersLinkToItsFolder", true, 0, 01777, 0, false,
                 true, true}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct LaidEntry {
  const char* name;
  char kind;  // 'f' a file all may write, 'l' a link to the caller's THESIS.BAS, 'd' a folder
  uid_t owner;
};

struct CaseMatchCase {
  const char* name;
  bool unprivileged;
  std::vector<LaidEntry> laid;  // in the sticky folder, which is root's
  const char* output;           // as typed, in the sticky folder
  const char* written;          // the entry that gets the new file; "" when refused
};

class CaseMatchInAStickyFolder : public ::testing::TestWithParam<CaseMatchCase> {};

// In a sticky folder an entry of another user is never taken for the output's name typed in
// other letter case: the file is made under the typed name, or refused; the other user's entry
// and the caller's THESIS.BAS stay as they were.
TEST_P(CaseMatchInAStickyFolder, TakesNoOtherUsersEntry) {
  REQUIRE_TWO_USERS();
  const auto& c = GetParam();
  SharedFolders folders(c.unprivileged, 0, 01777);
  for (const auto& e : c.laid) {
    std::string path = folders.shared.file(e.name);
    if (e.kind == 'l') {
      ASSERT_EQ(symlink(folders.home.file("THESIS.BAS").c_str(), path.c_str()), 0);
    } else if (e.kind == 'd') {
      ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    } else {
      folders.shared.write(e.name, olderOutput());
      chmod(path.c_str(), 0666);
    }
    handOver(path, e.owner);
  }
  auto home = snapshot(folders.home), shared = snapshot(folders.shared);
  auto result =
      runAs(c.unprivileged, folders.shared.path(), {folders.fromShared("IN.BAS"), c.output});
  if (result.status == testing::kCannotDropPrivileges) GTEST_SKIP() << "cannot become nobody";
  expectSameEntries(home, snapshot(folders.home));
  if (*c.written != '\0') {
    EXPECT_EQ(result.status, 0) << result.output;
    shared[c.written] = convertedProgram();
  } else {
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_TRUE(contains(result.output, "ERROR: Cannot create output file")) << result.output;
  }
  expectSameEntries(shared, snapshot(folders.shared));
}

INSTANTIATE_TEST_SUITE_P(
    TwoUsers, CaseMatchInAStickyFolder,
    ::testing::Values(
        CaseMatchCase{"AnotherUsersLink", false, {{"New.Bas", 'l', kNobody}}, "new", "new.bas"},
        CaseMatchCase{"AnotherUsersFile", false, {{"NEW.BAS", 'f', kNobody}}, "new", "new.bas"},
        CaseMatchCase{"RootsFileForAnOrdinaryUser", true, {{"New.Bas", 'f', 0}}, "new", "new.bas"},
        CaseMatchCase{"TheCallersOwnFile", false, {{"New.Bas", 'f', 0}}, "new", "New.Bas"},
        CaseMatchCase{"TheCallersOwnBesideAnotherUsers",
                      false,
                      {{"NEW.BAS", 'f', kNobody}, {"New.Bas", 'f', 0}},
                      "new",
                      "New.Bas"},
        CaseMatchCase{"AnotherUsersFolder", false, {{"Sub", 'd', kNobody}}, "sub/new", ""},
        CaseMatchCase{"RootsFileUnderTheTypedName", true, {{"new.bas", 'f', 0}}, "new", ""}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct AccessListCase {
  const char* name;
  bool unprivileged;
  bool oldFileHasList;  // else the folder's default list would give the new file one
};

class AccessListOfTheReplacedFile : public ::testing::TestWithParam<AccessListCase> {};

// root's file with an access list that lets nobody write and the group read: the new file has
// the same list and mode, by whichever of the two it was made. A file without a list gets none,
// whatever the folder's default.
TEST_P(AccessListOfTheReplacedFile, GoesOverToTheNewFile) {
  REQUIRE_TWO_USERS();
  const auto& c = GetParam();
  using testing::AccessEntry;
  Scene scene(kProgram);
  chmod(scene.dir.path().c_str(), 0777);
  chmod(scene.dir.file("IN.BAS").c_str(), 0644);
  const std::string out = scene.dir.file("OUT.BAS");
  std::string list;
  int refused;
  if (c.oldFileHasList) {
    list = testing::accessListBytes({{testing::kOwnerEntry, 6},
                                     {testing::kUserEntry, 6, kNobody},
                                     {testing::kGroupEntry, 4},
                                     {testing::kMaskEntry, 6},
                                     {testing::kOtherEntry, 0}});
    refused = testing::setAccessList(out, list);
  } else {
    chmod(out.c_str(), 0644);
    refused = testing::setAccessList(scene.dir.path(),
                                     testing::accessListBytes({{testing::kOwnerEntry, 7},
                                                               {testing::kUserEntry, 6, kNobody},
                                                               {testing::kGroupEntry, 5},
                                                               {testing::kMaskEntry, 7},
                                                               {testing::kOtherEntry, 5}}),
                                     "system.posix_acl_default");
  }
  if (refused == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
  ASSERT_EQ(refused, 0);
  struct stat old;
  ASSERT_EQ(stat(out.c_str(), &old), 0);
  auto before = snapshot(scene.dir);
  auto result = runAs(c.unprivileged, scene.dir.path(), {"IN.BAS", "OUT.BAS"});
  if (result.status == testing::kCannotDropPrivileges) GTEST_SKIP() << "cannot become nobody";
  EXPECT_EQ(result.status, 0) << result.output;
  scene.expectOnlyOutputReplaced(before);
  EXPECT_TRUE(testing::accessListOf(out) == list) << "the access list changed";
  struct stat now;
  ASSERT_EQ(stat(out.c_str(), &now), 0);
  EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777) << std::oct << now.st_mode;
  EXPECT_EQ(now.st_uid, callerOf(c.unprivileged));
}

INSTANTIATE_TEST_SUITE_P(TwoUsers, AccessListOfTheReplacedFile,
                         ::testing::Values(AccessListCase{"ReplacedByItsOwner", false, true},
                                           AccessListCase{"ReplacedByAUserItLets", true, true},
                                           AccessListCase{"NoneStaysNone", false, false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

struct FlagCase {
  const char* name;
  unsigned flag;
  bool onFolder;
  bool unprivileged;
};

class FlaggedTarget : public ::testing::TestWithParam<FlagCase> {};

// An append-only or immutable target (or an append-only folder, where no entry can be renamed
// or removed) could not be replaced at the end: refused before Pass 3, nothing left behind.
TEST_P(FlaggedTarget, IsRefusedBeforePass3) {
  REQUIRE_TWO_USERS();
  const auto& c = GetParam();
  Scene scene(kProgram);
  chmod(scene.dir.path().c_str(), 0777);
  chmod(scene.dir.file("IN.BAS").c_str(), 0644);
  handOver(scene.dir.file("OUT.BAS"), callerOf(c.unprivileged));
  auto before = snapshot(scene.dir);
  testing::InodeFlag flag(c.onFolder ? scene.dir.path() : scene.dir.file("OUT.BAS"), c.flag);
  if (flag.error() != 0)
    GTEST_SKIP() << "the flag cannot be set here: " << std::strerror(flag.error());
  auto result = runAs(c.unprivileged, scene.dir.path(), {"IN.BAS", "OUT.BAS"});
  if (result.status == testing::kCannotDropPrivileges) GTEST_SKIP() << "cannot become nobody";
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_TRUE(contains(result.output, "ERROR: Cannot create output file")) << result.output;
  expectSameEntries(before, snapshot(scene.dir));
}

INSTANTIATE_TEST_SUITE_P(TwoUsers, FlaggedTarget,
                         ::testing::Values(FlagCase{"AppendOnly", FS_APPEND_FL, false, false},
                                           FlagCase{"AppendOnlyForAnOrdinaryUser", FS_APPEND_FL,
                                                    false, true},
                                           FlagCase{"Immutable", FS_IMMUTABLE_FL, false, false},
                                           FlagCase{"AppendOnlyFolder", FS_APPEND_FL, true, false}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace tolvane
