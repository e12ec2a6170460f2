/*
 * Counts the system calls behind the transcript and ends a run by a signal, to show that rows are
 * held back for writing in blocks and yet not lost. Both tests run the real binary under strace.
 * The first bounds the number of writes to standard output, the second compares the output of an
 * interrupted run with that of a finished one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "support/run_binary.h"
#include "support/traced_run.h"

namespace tolvane {
namespace {

using testing::TempDir;

std::string program(int lines) {
  std::string text;
  for (int n = 1; n <= lines; ++n)
    text += std::to_string(n * 10) + " PRINT " + std::to_string(n) + " ' a remark\r\n";
  return text;
}

// The comma belongs to the match: "1," is descriptor 1 alone, where "1" would also take in 10 and
// up.
int writesToStandardOutput(const std::string& trace) {
  int writes = 0;
  for (const auto& call : testing::tracedCalls(trace))
    writes += call.name == "write" && call.arguments.rfind("1,", 0) == 0;
  return writes;
}

TEST(TranscriptWrites, DisplayModeIntoAPipeIsWrittenInBlocks) {
  REQUIRE_STRACE();
  TempDir dir;
  dir.write("PROG.BAS", program(2000));
  testing::TraceOptions options;
  options.traced = "write";
  auto start = std::chrono::steady_clock::now();
  auto traced = testing::runTraced(dir.path(), {"PROG", "OUT", "/D"}, options);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start)
                .count();
  ASSERT_EQ(traced.run.status, 0) << traced.run.output;
  const std::string& out = traced.run.output;
  EXPECT_TRUE(out.ends_with("          Processing finished OK!\n\n"));
  size_t rows = 0;
  for (char c : out) rows += c == '\n';
  ASSERT_GT(rows, 4000u) << "the echo and the new lines, a row each";
  // Full blocks, a block more at each of the few waits, and at most one each 50 ms of the run.
  long bound = static_cast<long>(out.size() / 4096) + 3 + ms / 50;
  int writes = writesToStandardOutput(traced.trace);
  EXPECT_LE(writes, bound) << rows << " rows, " << out.size() << " bytes, " << ms << " ms";
  // A count of zero would pass the upper bound too, so this shows that the trace was really read.
  EXPECT_GT(writes, 0);
}

TEST(TranscriptWrites, EndingSignalLosesNoRowHeldBack) {
  REQUIRE_STRACE();
  TempDir dir;
  dir.write("PROG.BAS", program(3));
  std::string finished = testing::runBinary(dir.path(), {"PROG", "OUT"}).output;
  size_t pass3 = finished.find("Pass 3");
  ASSERT_NE(pass3, std::string::npos);
  // The first run left this file. Without its removal the last check could not tell whether the
  // interrupted run had made one.
  std::remove(dir.file("OUT.BAS").c_str());
  // Ended as the new file is synced: the rows shown up to then, and they alone, are written.
  testing::TraceOptions options;
  options.inject = "fsync:signal=SIGTERM:when=1";
  auto traced = testing::runTraced(dir.path(), {"PROG", "OUT"}, options);
  ASSERT_NE(traced.trace.find("--- SIGTERM"), std::string::npos) << traced.trace;
  EXPECT_EQ(traced.run.status, 128 + 15);
  EXPECT_EQ(traced.run.errors, "tolvane: ended by SIGTERM\n");
  // The cut keeps the first of the two line feeds, which ends the last row shown before the sync,
  // and drops the empty row and the message.
  size_t end = finished.find("\n\n          Processing finished OK!");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(traced.run.output, finished.substr(0, end + 1));
  EXPECT_FALSE(dir.exists("OUT.BAS"));
}

}  // namespace
}  // namespace tolvane
