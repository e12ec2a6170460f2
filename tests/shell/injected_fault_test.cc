// The real binary under strace: system calls failing or interrupted, and the run stopped at a
// chosen call while the files around it change or a signal comes. Nothing in the product knows
// of it. Each run must end with its status and words and lose nothing: the input as it was, an
// older output intact unless the run finished, no temporary file left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "shell/file_scene.h"
#include "support/file_attributes.h"
#include "support/run_binary.h"
#include "support/sanitized.h"
#include "support/traced_run.h"

namespace tolvane {
namespace {

using testing::expectSameEntries;
using testing::numberedLines;
using testing::olderOutput;
using testing::Scene;
using testing::snapshot;
using testing::TempDir;
using testing::TracedCall;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What a plain run writes for input.
std::string conversionOf(const std::string& input) {
  Scene scene(input);
  auto result = scene.run();
  EXPECT_EQ(result.status, 0) << result.output;
  return scene.dir.read("OUT.BAS");
}

// Writes bytes over the file in place, as an editor that keeps the inode does.
void rewriteInPlace(const std::string& path, const std::string& bytes) {
  FILE* f = fopen(path.c_str(), "r+b");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  ASSERT_EQ(ftruncate(fileno(f), static_cast<off_t>(bytes.size())), 0);
  fclose(f);
}

// About 128 KB in, 120 KB out: the output is written in two blocks.
const std::string kInput = numberedLines(2000, " PRINT \"" + std::string(40, 'x') + "\": GOTO 10");

const std::string& expectedConversion() {
  static const std::string converted = conversionOf(kInput);
  return converted;
}

// Which call of its kind a fault hits.
enum class On {
  kCreatingTheTemporary,  // the openat that makes the temporary
  kTemporary,             // a call on the temporary's descriptor
  kInputFile,             // a call on the input's descriptor
  kDirectory,             // a call on the target directory's descriptor, after the create
  kAny,                   // any call of the name
};

int firstArgument(const TracedCall& call) { return std::atoi(call.arguments.c_str()); }

// The calls of a run of kInput without a fault, as strace logs them.
const std::vector<TracedCall>& plainCalls() {
  static const std::vector<TracedCall> calls = [] {
    Scene scene(kInput);
    testing::TraceOptions options;
    options.traced = "openat,read,write,close,fsync,renameat,unlinkat,fchmod,fchown,newfstatat";
    auto traced = testing::runTraced(scene.dir.path(), {"IN.BAS", "OUT.BAS"}, options);
    EXPECT_EQ(traced.run.status, 0) << traced.run.output;
    return testing::tracedCalls(traced.trace);
  }();
  return calls;
}

// The number strace counts the nth call of name on `on` by (when=), from the plain run; 0 when
// there is none.
int occurrence(const std::string& name, On on, int nth) {
  int input = -1, temporary = -1, directory = -1;
  int count = 0;
  for (const auto& call : plainCalls()) {
    bool created = call.name == "openat" && contains(call.arguments, "\".tolvane-");
    bool hit = false;
    if (call.name == name) {
      ++count;
      switch (on) {
        case On::kCreatingTheTemporary:
          hit = created;
          break;
        case On::kTemporary:
          hit = temporary >= 0 && firstArgument(call) == temporary;
          break;
        case On::kInputFile:
          hit = input >= 0 && firstArgument(call) == input;
          break;
        case On::kDirectory:
          hit = directory >= 0 && firstArgument(call) == directory;
          break;
        case On::kAny:
          hit = true;
          break;
      }
      if (hit && --nth == 0) return count;
    }
    if (call.name == "openat" && contains(call.arguments, "\"IN.BAS\"")) input = call.result;
    if (created) {
      temporary = call.result;
      directory = firstArgument(call);
    }
    if (call.name == "close" && temporary >= 0 && firstArgument(call) == temporary) temporary = -1;
  }
  return 0;
}

struct InjectedFault {
  const char* name;
  const char* call;
  const char* error;
  On on;
  int nth;
  int status;
  const char* words;
};

class FaultInjected : public ::testing::TestWithParam<InjectedFault> {};

TEST_P(FaultInjected, EndsWithItsStatusAndLosesNothing) {
  REQUIRE_STRACE();
  const auto& c = GetParam();
  int when = occurrence(c.call, c.on, c.nth);
  ASSERT_GT(when, 0) << "a plain run makes no such call";
  Scene scene(kInput);
  auto before = snapshot(scene.dir);
  testing::TraceOptions options;
  options.inject = std::string(c.call) + ":error=" + c.error + ":when=" + std::to_string(when);
  auto traced = testing::runTraced(scene.dir.path(), {"IN.BAS", "OUT.BAS"}, options);
  ASSERT_TRUE(traced.injected) << options.inject << "\n" << traced.trace;
  EXPECT_EQ(traced.run.status, c.status) << options.inject << "\n" << traced.run.output;
  EXPECT_TRUE(contains(traced.run.output, c.words)) << traced.run.output;
  if (c.status == 0) {
    scene.expectOnlyOutputReplaced(before);
    EXPECT_TRUE(scene.dir.read("OUT.BAS") == expectedConversion());
  } else {
    EXPECT_FALSE(contains(traced.run.output, "Processing finished OK!"));
    expectSameEntries(before, snapshot(scene.dir));
  }
}

constexpr const char* kFinished = "Processing finished OK!";
constexpr const char* kCannotCreate = "ERROR: Cannot create output file";
constexpr const char* kClosing = "in Pass 3, closing the output file";

INSTANTIATE_TEST_SUITE_P(
    InjectedFaults, FaultInjected,
    ::testing::Values(
        InjectedFault{"CreateNoSpace", "openat", "ENOSPC", On::kCreatingTheTemporary, 1, 1,
                      kCannotCreate},
        InjectedFault{"CreateReadOnly", "openat", "EROFS", On::kCreatingTheTemporary, 1, 1,
                      kCannotCreate},
        InjectedFault{"CreateOverQuota", "openat", "EDQUOT", On::kCreatingTheTemporary, 1, 1,
                      kCannotCreate},
        InjectedFault{"FirstWriteNoSpace", "write", "ENOSPC", On::kTemporary, 1, 2,
                      "Disk full in Pass 3"},
        InjectedFault{"LaterWriteOverQuota", "write", "EDQUOT", On::kTemporary, 2, 2,
                      "Disk full in Pass 3"},
        InjectedFault{"WriteInputOutputError", "write", "EIO", On::kTemporary, 1, 2,
                      "Path/File access error in Pass 3"},
        InjectedFault{"WriteInterrupted", "write", "EINTR", On::kTemporary, 2, 0, kFinished},
        InjectedFault{"LaterWriteOutOfMemory", "write", "ENOMEM", On::kTemporary, 2, 2,
                      "Out of memory in Pass 3"},
        InjectedFault{"SyncInputOutputError", "fsync", "EIO", On::kTemporary, 1, 2, kClosing},
        InjectedFault{"SyncNoSpace", "fsync", "ENOSPC", On::kTemporary, 1, 2, "Disk full"},
        InjectedFault{"SyncInterrupted", "fsync", "EINTR", On::kTemporary, 1, 0, kFinished},
        InjectedFault{"CloseInputOutputError", "close", "EIO", On::kTemporary, 1, 2, kClosing},
        InjectedFault{"CloseInterrupted", "close", "EINTR", On::kTemporary, 1, 0, kFinished},
        InjectedFault{"RenameReadOnly", "renameat", "EROFS", On::kAny, 1, 2,
                      "Permission denied in Pass 3, closing the output file"},
        InjectedFault{"RenameInputOutputError", "renameat", "EIO", On::kAny, 1, 2, kClosing},
        InjectedFault{"DirectorySyncAfterRename", "fsync", "EIO", On::kDirectory, 1, 0, kFinished},
        InjectedFault{"ReadInputOutputError", "read", "EIO", On::kInputFile, 1, 2,
                      "Path/File access error in Pass 1, input line 1"},
        // The later read looks for a line behind the last.
        InjectedFault{"LaterReadInputOutputError", "read", "EIO", On::kInputFile, 2, 2,
                      "Path/File access error in Pass 1, input line 2001"},
        InjectedFault{"ReadInterrupted", "read", "EINTR", On::kInputFile, 1, 0, kFinished},
        InjectedFault{"ReadOutOfMemory", "read", "ENOMEM", On::kInputFile, 1, 2,
                      "Out of memory in Pass 1, input line 1"},
        InjectedFault{"CreateOutOfMemory", "openat", "ENOMEM", On::kCreatingTheTemporary, 1, 1,
                      kCannotCreate},
        InjectedFault{"OwnerNotKept", "fchown", "EPERM", On::kTemporary, 1, 0, kFinished},
        InjectedFault{"ModeNotKept", "fchmod", "EPERM", On::kTemporary, 1, 0, kFinished},
        InjectedFault{"CheckBeforeRenameFails", "newfstatat", "EIO", On::kDirectory, 1, 0,
                      kFinished}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The old file's access list cannot be read, or cannot be given to the new file: the run stops,
// before Pass 3 or before the rename, and the old file keeps its content and its list.
TEST(InjectedFaults, AnAccessListThatCannotBeKeptStopsTheRun) {
  REQUIRE_STRACE();
  struct Case {
    const char* inject;
    int status;
    const char* words;
  };
  const Case cases[] = {
      {"lgetxattr:error=EIO:when=1", 1, kCannotCreate},
      {"fsetxattr:error=ENOSPC:when=1", 2, "Disk full in Pass 3, closing the output file"},
      {"fsetxattr:error=EPERM:when=1", 2, "Permission denied in Pass 3, closing the output file"},
  };
  // Lets user 1234 write: more than the mode bits say.
  const std::string list = testing::accessListBytes({{testing::kOwnerEntry, 6},
                                                     {testing::kUserEntry, 6, 1234},
                                                     {testing::kGroupEntry, 4},
                                                     {testing::kMaskEntry, 6},
                                                     {testing::kOtherEntry, 0}});
  for (const auto& c : cases) {
    Scene scene(kInput);
    int refused = testing::setAccessList(scene.dir.file("OUT.BAS"), list);
    if (refused == ENOTSUP) GTEST_SKIP() << "the file system keeps no access lists";
    ASSERT_EQ(refused, 0);
    auto before = snapshot(scene.dir);
    testing::TraceOptions options;
    options.inject = c.inject;
    auto traced = testing::runTraced(scene.dir.path(), {"IN.BAS", "OUT.BAS"}, options);
    ASSERT_TRUE(traced.injected) << c.inject << "\n" << traced.trace;
    EXPECT_EQ(traced.run.status, c.status) << c.inject << "\n" << traced.run.output;
    EXPECT_TRUE(contains(traced.run.output, c.words)) << c.inject << "\n" << traced.run.output;
    EXPECT_TRUE(contains(traced.run.errors, ": the access list cannot be kept\n"))
        << c.inject << "\n"
        << traced.run.errors;
    expectSameEntries(before, snapshot(scene.dir));
    EXPECT_TRUE(testing::accessListOf(scene.dir.file("OUT.BAS")) == list) << c.inject;
  }
}

// A run stopped at a call: the action changes the files or signals it, then it is continued.
struct StoppedRun {
  TempDir& dir;
  std::vector<std::string> args;
  std::string call;
  On on;
  int nth;
  std::string path;  // strace -P: only calls naming it count
  std::function<void(pid_t)> whileStopped;
};

testing::TracedResult runStopped(const StoppedRun& stop) {
  testing::TraceOptions options;
  options.path = stop.path;
  int when = stop.path.empty() ? occurrence(stop.call, stop.on, stop.nth) : stop.nth;
  EXPECT_GT(when, 0);
  options.inject = stop.call + ":signal=SIGSTOP:when=" + std::to_string(when);
  options.whileStopped = stop.whileStopped;
  auto traced = testing::runTraced(stop.dir.path(), stop.args, options);
  EXPECT_TRUE(traced.injected) << options.inject << "\n" << traced.trace;
  return traced;
}

struct ChangedInputCase {
  const char* name;
  std::string first, second;
};

class InputChangedBeforePass3 : public ::testing::TestWithParam<ChangedInputCase> {};

// The option that stops a run as Pass 3 creates its temporary.
std::string stopAtTheTemporary() {
  return "openat:signal=SIGSTOP:when=" +
         std::to_string(occurrence("openat", On::kCreatingTheTemporary, 1));
}

// Stopped as Pass 3 creates its output, the input is rewritten in place; the run converts the
// version Pass 1 read and leaves the input as it now is.
TEST_P(InputChangedBeforePass3, ConvertsTheVersionPass1Read) {
  REQUIRE_STRACE();
  const auto& c = GetParam();
  Scene scene(c.first);
  testing::TraceOptions options;
  options.inject = stopAtTheTemporary();
  options.whileStopped = [&](pid_t) { rewriteInPlace(scene.dir.file("IN.BAS"), c.second); };
  auto traced = testing::runTraced(scene.dir.path(), {"IN.BAS", "OUT.BAS"}, options);
  ASSERT_TRUE(traced.injected) << traced.trace;
  EXPECT_EQ(traced.run.status, 0) << traced.run.output;
  EXPECT_TRUE(contains(traced.run.output, kFinished)) << traced.run.output;
  EXPECT_TRUE(scene.dir.read("IN.BAS") == c.second);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == conversionOf(c.first)) << scene.dir.read("OUT.BAS");
}

INSTANTIATE_TEST_SUITE_P(
    InjectedFaults, InputChangedBeforePass3,
    ::testing::Values(ChangedInputCase{"Grown", numberedLines(2, " GOTO 10"),
                                       numberedLines(300, " PRINT \"LONGER\": GOTO 20")},
                      ChangedInputCase{"Shrunk", numberedLines(300, " PRINT 1: GOTO 20"),
                                       numberedLines(2, " END")}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Two runs at once, each converting the other's output: each ends with the conversion of one
// version of its input.
TEST(InjectedFaults, TwoRunsEachWritingTheOthersInput) {
  REQUIRE_STRACE();
  TempDir dir;
  const std::string x = numberedLines(3, " GOTO 10"), y = numberedLines(200, " PRINT 2: GOTO 10");
  dir.write("X.BAS", x);
  dir.write("Y.BAS", y);
  testing::BinaryResult other;
  testing::TraceOptions options;
  options.inject = stopAtTheTemporary();
  options.whileStopped = [&](pid_t) { other = testing::runBinary(dir.path(), {"Y", "X"}); };
  auto traced = testing::runTraced(dir.path(), {"X", "Y"}, options);
  ASSERT_TRUE(traced.injected) << traced.trace;
  EXPECT_EQ(other.status, 0) << other.output;
  EXPECT_EQ(traced.run.status, 0) << traced.run.output;
  EXPECT_TRUE(dir.read("X.BAS") == conversionOf(y));
  EXPECT_TRUE(dir.read("Y.BAS") == conversionOf(x));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"X.BAS", "Y.BAS"}));
}

// At each look at the output name in turn (finding it, following its links, checking it), the
// name becomes a link to the input: the run refuses the output or replaces the link, and never
// writes the input.
TEST(InjectedFaults, OutputNameLinkedToTheInputWhileItIsLookedUp) {
  REQUIRE_STRACE();
  int looks = 0;
  {
    Scene scene(kInput);
    testing::TraceOptions options;
    options.path = "OUT.BAS";
    options.traced = "newfstatat";
    auto traced = testing::runTraced(scene.dir.path(), {"IN.BAS", "OUT.BAS"}, options);
    for (const auto& call : testing::tracedCalls(traced.trace)) looks += call.name == "newfstatat";
  }
  ASSERT_GE(looks, 2) << "the output name is looked at once at least, and once at the rename";
  for (int look = 1; look < looks; ++look) {  // the last look is the one just before the rename
    Scene scene(kInput);
    auto traced = runStopped(
        {scene.dir, {"IN.BAS", "OUT.BAS"}, "newfstatat", On::kAny, look, "OUT.BAS", [&](pid_t) {
           unlink(scene.dir.file("OUT.BAS").c_str());
           ASSERT_EQ(symlink("IN.BAS", scene.dir.file("OUT.BAS").c_str()), 0);
         }});
    std::string row = "look " + std::to_string(look) + "\n" + traced.run.output;
    EXPECT_TRUE(scene.dir.read("IN.BAS") == kInput) << row << "the input was overwritten";
    EXPECT_EQ(scene.dir.entries(), (std::vector<std::string>{"IN.BAS", "OUT.BAS"})) << row;
    if (traced.run.status == 1) {
      EXPECT_TRUE(contains(traced.run.output, kCannotCreate)) << row;
    } else {
      EXPECT_EQ(traced.run.status, 0) << row;
      EXPECT_TRUE(scene.dir.read("OUT.BAS") == expectedConversion()) << row;
    }
  }
}

// Just before the rename the output name becomes another name of the input: refused.
TEST(InjectedFaults, OutputNameHardLinkedToTheInputBeforeTheRename) {
  REQUIRE_STRACE();
  Scene scene(kInput);
  auto traced = runStopped(
      {scene.dir, {"IN.BAS", "OUT.BAS"}, "fsync", On::kTemporary, 1, "", [&](pid_t) {
         unlink(scene.dir.file("OUT.BAS").c_str());
         ASSERT_EQ(link(scene.dir.file("IN.BAS").c_str(), scene.dir.file("OUT.BAS").c_str()), 0);
       }});
  EXPECT_EQ(traced.run.status, 1) << traced.run.output;
  EXPECT_TRUE(contains(traced.run.output, kCannotCreate)) << traced.run.output;
  EXPECT_TRUE(scene.dir.read("IN.BAS") == kInput);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == kInput);
  EXPECT_EQ(scene.dir.entries(), (std::vector<std::string>{"IN.BAS", "OUT.BAS"}));
}

// The output's directory moved while Pass 3 writes: the run finishes there, or, broken off,
// removes its temporary there.
TEST(InjectedFaults, OutputDirectoryMovedDuringPass3) {
  REQUIRE_STRACE();
  for (int sig : {0, SIGTERM}) {
    TempDir dir;
    dir.write("IN.BAS", kInput);
    ASSERT_EQ(mkdir(dir.file("od").c_str(), 0755), 0);
    dir.write("od/OUT.BAS", olderOutput());
    auto traced =
        runStopped({dir, {"IN.BAS", "OD/OUT.BAS"}, "write", On::kTemporary, 1, "", [&](pid_t pid) {
                      ASSERT_EQ(rename(dir.file("od").c_str(), dir.file("od2").c_str()), 0);
                      if (sig != 0) kill(pid, sig);
                    }});
    EXPECT_EQ(traced.run.status, sig == 0 ? 0 : 128 + sig) << traced.run.output;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"IN.BAS", "od2"}));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("od2")))
      left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"OUT.BAS"}) << "signal " << sig;
    EXPECT_TRUE(dir.read("od2/OUT.BAS") == (sig == 0 ? expectedConversion() : olderOutput()));
  }
}

struct SignalCase {
  const char* name;
  int signal;
};

// Every signal that ends the process, sent by another: the crash signals too, which before the
// rename end it as their default does and after it are no fault of the run.
std::vector<SignalCase> endingSignals() {
  std::vector<SignalCase> signals = {{"Interrupt", SIGINT},       {"Terminate", SIGTERM},
                                     {"HangUp", SIGHUP},          {"Quit", SIGQUIT},
                                     {"User1", SIGUSR1},          {"User2", SIGUSR2},
                                     {"Alarm", SIGALRM},          {"VirtualAlarm", SIGVTALRM},
                                     {"Profile", SIGPROF},        {"CpuLimit", SIGXCPU},
                                     {"BadCall", SIGSYS},         {"Poll", SIGIO},
                                     {"Power", SIGPWR},           {"StackFault", SIGSTKFLT},
                                     {"ThreadSignal32", 32},      {"ThreadSignal33", 33},
                                     {"FirstRealTime", SIGRTMIN}, {"LastRealTime", SIGRTMAX},
                                     {"Abort", SIGABRT},          {"Trap", SIGTRAP}};
  // Under the sanitizers their runtime reports these itself.
  if (!testing::kSanitized)
    signals.insert(signals.end(), {{"Segfault", SIGSEGV},
                                   {"BusError", SIGBUS},
                                   {"ArithmeticFault", SIGFPE},
                                   {"IllegalInstruction", SIGILL}});
  return signals;
}

// A run of the scene stopped at the first call of its kind, and sent sig there.
testing::TracedResult runSignalled(Scene& scene, const char* call, On on, int sig) {
  return runStopped(
      {scene.dir, {"IN.BAS", "OUT.BAS"}, call, on, 1, "", [sig](pid_t pid) { kill(pid, sig); }});
}

class SignalWhileWriting : public ::testing::TestWithParam<SignalCase> {};

// Before the rename, an ending signal removes the temporary and ends with 128 + its number.
TEST_P(SignalWhileWriting, EndsWithItsNumberAndKeepsTheOlderOutput) {
  REQUIRE_STRACE();
  Scene scene(kInput);
  auto before = snapshot(scene.dir);
  int sig = GetParam().signal;
  auto traced = runSignalled(scene, "write", On::kTemporary, sig);
  EXPECT_EQ(traced.run.status, 128 + sig) << traced.run.output;
  expectSameEntries(before, snapshot(scene.dir));
}

class SignalAfterTheRename : public ::testing::TestWithParam<SignalCase> {};

// After the rename the run is finished, whatever ending signal comes.
TEST_P(SignalAfterTheRename, EndsWithStatus0AndTheNewFile) {
  REQUIRE_STRACE();
  Scene scene(kInput);
  auto before = snapshot(scene.dir);
  int sig = GetParam().signal;
  // Stopped as the rename returns, before anything else has run.
  auto traced = runSignalled(scene, "renameat", On::kAny, sig);
  EXPECT_EQ(traced.run.status, 0) << traced.run.output;
  scene.expectOnlyOutputReplaced(before);
  EXPECT_TRUE(scene.dir.read("OUT.BAS") == expectedConversion());
}

INSTANTIATE_TEST_SUITE_P(InjectedFaults, SignalWhileWriting, ::testing::ValuesIn(endingSignals()),
                         [](const auto& instance) { return std::string(instance.param.name); });
INSTANTIATE_TEST_SUITE_P(InjectedFaults, SignalAfterTheRename, ::testing::ValuesIn(endingSignals()),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace tolvane
