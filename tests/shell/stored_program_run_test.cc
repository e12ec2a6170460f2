// Whole runs over programs stored in the interpreter's own forms: each converts exactly as the
// text the interpreter lists for it, and a damaged one stops before Pass 1 reads a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "files/stored_program.h"
#include "support/files.h"
#include "support/memory_run.h"
#include "support/pty_run.h"
#include "support/run_binary.h"
#include "support/sanitized.h"
#include "support/vt_screen.h"

namespace tolvane {
namespace {

using namespace std::string_literals;
using testing::kSanitized;
using testing::runInMemory;
using testing::slurp;

std::string fixture(const std::string& name) {
  return slurp(std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/data/stored" / name);
}

TEST(StoredProgramRun, ConvertsAsItsTextForm) {
  for (const char* name : {"ALT29_DISTRIBUTIONS", "ALT37_FTBALL", "ALT52_KINEMA", "G58_LOVE"}) {
    std::string text = fixture(std::string(name) + ".TXT");
    ASSERT_FALSE(text.empty()) << name;
    for (const char* tail : {"IN OUT", "IN OUT /D"}) {
      auto fromText = runInMemory(tail, {{"IN.BAS", text}});
      ASSERT_EQ(fromText.status, 0) << name << "\n" << fromText.transcript;
      for (const char* form : {".TOK", ".PRO"}) {
        auto fromStored = runInMemory(tail, {{"IN.BAS", fixture(name + std::string(form))}});
        EXPECT_EQ(fromStored.status, 0) << name << form;
        EXPECT_TRUE(fromStored.transcript == fromText.transcript) << name << form << " " << tail;
        EXPECT_TRUE(fromStored.files["OUT.BAS"] == fromText.files["OUT.BAS"]) << name << form;
      }
    }
  }
}

std::string replacedBytes(std::string text, char from, const std::string& to) {
  std::string out;
  for (char c : text) out += c == from ? to : std::string(1, c);
  return out;
}

// A byte 26 in a stored line is data: the lines come from the chain, and only a text file ends
// at a byte 26. Such a program converts as its listing does with a plain byte in place of each
// 26, that byte put back as 26 in the new file and drawn as the glyph of 26 on the screen.
TEST(StoredProgramRun, AByte26InsideALineIsKeptAsData) {
  std::string program = "\xff";
  unsigned number = 10;
  for (const std::string& tokens : {"\x8f Louisia\x1a"
                                    "a IBM PC"s,
                                    "\x91 \"x\x1ay\":\x8f\xd9\x1a"s, "\x84 1,\x1a,\"\x1a\""s,
                                    "\x87 A$:\x89 \x0e\x0a\x00"s, "\x8f\x1a"s}) {
    program += "\x34\x12"s + static_cast<char>(number) + '\0' + tokens + '\0';
    number += 10;
  }
  program += "\0\0\x1a"s;
  const std::string listing = storedProgramText(program);
  ASSERT_EQ(std::count(listing.begin(), listing.end(), '\x1a'), 6) << listing;
  const std::string standIn = replacedBytes(listing, '\x1a', "~");
  for (const char* tail : {"IN OUT", "IN OUT /D"}) {
    auto fromText = runInMemory(tail, {{"IN.BAS", standIn}});
    auto fromStored = runInMemory(tail, {{"IN.BAS", program}});
    ASSERT_EQ(fromText.status, 0) << fromText.transcript;
    EXPECT_EQ(fromStored.status, 0) << fromStored.transcript;
    EXPECT_NE(fromStored.transcript.find("Number of lines: 5"), std::string::npos);
    EXPECT_EQ(fromStored.transcript, replacedBytes(fromText.transcript, '~', "\u2192")) << tail;
    EXPECT_EQ(fromStored.files["OUT.BAS"], replacedBytes(fromText.files["OUT.BAS"], '~', "\x1a"));
  }
}

// Line 20 comes before line 10.
const std::string kOutOfOrder = "\xff\x34\x12\x14\x00\x81\x00\x34\x12\x0a\x00\x81\x00\x00\x00"s;
const char kOutOfOrderWords[] = "          ERROR: Damaged program: line 10 follows line 20";

TEST(StoredProgramRun, DamagedProgramStopsBeforePassOneWritingNothing) {
  auto run = runInMemory("IN OUT", {{"IN.BAS", kOutOfOrder}, {"OUT.BAS", "kept"}});
  EXPECT_EQ(run.status, 1);
  std::string tail = "Pass 1 -- Scanning line numbers\n\n"s + kOutOfOrderWords +
                     "\n          Aborting conversion.\n";
  ASSERT_GE(run.transcript.size(), tail.size());
  EXPECT_EQ(run.transcript.substr(run.transcript.size() - tail.size()), tail) << run.transcript;
  EXPECT_EQ(run.files["OUT.BAS"], "kept");
  EXPECT_EQ(run.files["IN.BAS"], kOutOfOrder);
}

TEST(StoredProgramRun, DamageIsShownInTheWarningColourAndNoted) {
  testing::TempDir dir;
  dir.write("IN.BAS", kOutOfOrder);
  auto plain = testing::runBinary(dir.path(), {"in", "out"});
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(plain.errors, "tolvane: in.bas: Damaged program: line 10 follows line 20\n");
  EXPECT_FALSE(dir.exists("OUT.BAS"));

  testing::PtyRun run(dir.path(), {"in", "out"});
  EXPECT_EQ(run.wait(), 1);
  testing::VtScreen vt(25, 80);
  vt.feed(run.output());
  int row = 0;
  for (int r = 1; r <= 25 && row == 0; ++r)
    if (vt.row(r) == kOutOfOrderWords) row = r;
  ASSERT_NE(row, 0) << run.output();
  EXPECT_EQ(vt.foreground(row, 11), 91);  // colour 12, light red
  EXPECT_EQ(vt.row(row + 1), "          Aborting conversion.");
}

// 8001 lines and then a hole of 8 GiB: the run stops as a text file of 8001 lines does, at once
// and in little memory, since it reads no further than the lines.
TEST(StoredProgramRun, AHugeStoredFileIsRefusedWithoutBeingReadWhole) {
  std::string chain = "\xff";
  for (unsigned i = 0; i < 8001; ++i)
    chain += "\x34\x12"s + static_cast<char>(i & 0xFF) + static_cast<char>(i >> 8) + "\x81\x00"s;
  testing::TempDir dir;
  dir.write("IN.BAS", chain);
  std::filesystem::resize_file(dir.file("IN.BAS"), 8ull << 30);
  dir.write("OUT.BAS", "kept");
  testing::BinaryOptions options;
  options.timeoutSeconds = 20;
  if (!kSanitized) options.addressSpaceLimit = 256ll << 20;
  auto run = testing::runBinary(dir.path(), {"in", "out"}, options);
  EXPECT_EQ(run.status, 1) << run.output << run.errors;
  EXPECT_EQ(run.errors, "tolvane: in.bas: Input file too large (more than 8000 lines)\n");
  EXPECT_EQ(dir.read("OUT.BAS"), "kept");
}

}  // namespace
}  // namespace tolvane
