// The expected listings were taken from the reference emulator's text conversion of the same
// bytes (tests/data/stored/make_fixtures.sh makes the whole-program fixtures the same way).
#include "files/stored_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/stored_listing.h"
#include "support/files.h"

namespace tolvane {
namespace {

using namespace std::string_literals;
using testing::listed;
using testing::slurp;
using testing::StoredCase;
using testing::StoredLine;
using testing::tokenised;

std::string damageOf(const std::string& bytes) {
  try {
    storedProgramText(bytes);
  } catch (const DamagedProgram& damage) {
    return damage.what();
  }
  return "(not damaged)";
}

TEST(StoredProgram, RecognisedByItsFirstByte) {
  EXPECT_TRUE(isStoredProgram("\xff\x34\x12"));
  EXPECT_TRUE(isStoredProgram("\xfe\x34\x12"));
  EXPECT_FALSE(isStoredProgram("10 PRINT\r\n"));
  EXPECT_FALSE(isStoredProgram("\xfd"));
  EXPECT_FALSE(isStoredProgram(""));
}

TEST(StoredProgram, BlanksAroundKeywordsAsListed) {
  const StoredCase cases[] = {
      {"A\x91"
       "Z",
       "A PRINT Z"},
      {"5\x91", "5 PRINT"},
      {"\x12\xd9"
       "x",
       "1 'x"},
      {"\x0c\xab\x00\x91"s, "&HAB PRINT"},
      {"\x1d\x00\x00\x00\x81\x91"s, "1!PRINT"},
      {"$\x91"
       "Z",
       "$PRINT Z"},
      {"\x91\x91", "PRINT PRINT"},
      {"\x91\x12", "PRINT 1"},
      {"\x91.", "PRINT ."},
      {"\x91\"q\"", "PRINT\"q\""},
      {"\x91(;,:)", "PRINT(;,:)"},
      {"\x91#\x12", "PRINT#1"},
      {"\x91\x80", "PRINT \x80"},
      {"\x91\xe9"
       "Z",
       "PRINT+Z"},
      {"A\xe7"
       "B",
       "A=B"},
      {"A\xd1"
       "Z",
       "A FNZ"},
      {"\xd1\x91", "FNPRINT"},
      {"A\xd0\x12", "A USR1"},
      {"\x84"
       "Z",
       "DATA Z"},
      {"X\x8fY", "X REMY"},
      {"\x12:\xa1"
       "Z",
       "1ELSE Z"},
      {"\x12\x0f\x20", "132"},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.tokens), c.text) << c.text;
}

TEST(StoredProgram, IntegerAndLineNumberConstants) {
  const StoredCase cases[] = {
      {"\x91 \x11;\x1a", "PRINT 0;9"},
      {"\x91 \x0f\x0a;\x0f\xff", "PRINT 10;255"},
      {"\x91 \x1c\x39\x30;\x1c\x00\x80"s, "PRINT 12345;-32768"},
      {"\x91 \x0b\xff\xff;\x0b\x00\x00"s, "PRINT &O177777;&O0"},
      {"\x91 \x0c\xab\x0f", "PRINT &HFAB"},
      {"\x89 \x0e\xe9\xfd", "GOTO 65001"},
      {"\x89\x0e\x00\x01"s, "GOTO 256"},  // a 0 inside a constant does not end the line
      {"\x8d \x0d\x34\x12", "GOSUB 4660"},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.tokens), c.text) << c.text;
}

TEST(StoredProgram, TokensStayBytesInStringsRemarksAndData) {
  const StoredCase cases[] = {
      {"\x91\"\x91 \x89\":\x91", "PRINT\"\x91 \x89\":PRINT"},
      {"\x91\"\x91 open", "PRINT\"\x91 open"},
      {"\x8f \x91 \x89", "REM \x91 \x89"},
      {"\xd9 \x91:\x91", "' \x91:\x91"},
      {"A:\x8f\xd9 \x91", "A' \x91"},  // ' is stored as :REM'
      {"A: \x8f\xd9", "A: REM\xd9"},
      {"\x84 1,\x91,\"a:\x91\":\x91", "DATA 1,\x91,\"a:\x91\":PRINT"},
      {"\x84 x'y:\x91", "DATA x'y:PRINT"},
      {"\x8b A \xcd \x0e\x14\x00 :\xa1 \x0e\x1e\x00"s, "IF A THEN 20 ELSE 30"},
      {"A\n"
       "B",
       "A\n\rB"},
      {"\x91\"a\nb\"", "PRINT\"a\nb\""},
      {"\x84 a\nb", "DATA a\n\rb"},
      {"\x8f a\nb", "REM a\nb"},
      // A byte 26 is data wherever it is a byte of its own (in code it is the digit 9).
      {"\x8f a\x1a"
       "b",
       "REM a\x1a"
       "b"},
      {"\x91\"\x1a\"", "PRINT\"\x1a\""},
      {"\x84 \x1a,b", "DATA \x1a,b"},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.tokens), c.text) << c.text;
}

TEST(StoredProgram, LineChainEndsAtTheZeroLink) {
  EXPECT_EQ(storedProgramText(tokenised({{10, "\x91"}, {20, "\x81"}, {65535, ""}})),
            "10 PRINT\r\n20 END\r\n65535 \r\n");
  // What stands behind the zero link is never read, whatever it holds.
  EXPECT_EQ(storedProgramText(tokenised({{0, "\x81"}}, "\x1a\xff\x00garbage"s)), "0 END\r\n");
  EXPECT_EQ(storedProgramText(tokenised({}, "")), "");
}

// A file of tests/data/stored.
std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/data/stored" / name;
}

// A file as the listing reads it, block by block, counting what it has asked for.
struct CountedReader {
  std::string bytes;
  // Bytes that stand behind bytes without end.
  char endless = 0;
  size_t asked = 0;
  std::string_view operator()(size_t n) {
    asked = std::max(asked, n);
    while (endless != 0 && bytes.size() < n) bytes.append(4096, endless);
    return std::string_view(bytes).substr(0, std::min(n, bytes.size()));
  }
};

size_t lineEnds(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\r'));
}

TEST(StoredProgram, ReadOnlyAsFarAsThePassesCanRead) {
  std::vector<StoredLine> lines;
  for (unsigned i = 0; i < 9000; ++i) lines.push_back({i, "\x89 \x0e\x00\x00"s});
  std::string many = tokenised(lines, "");
  CountedReader longChain{many, '\xee'};
  std::string text = storedProgramText(std::ref(longChain));
  EXPECT_EQ(lineEnds(text), 8001u) << "the first pass reads 8001 lines and stops";
  EXPECT_EQ(text.substr(text.size() - 13), "8000 GOTO 0\r\n") << "the 8001st line";
  EXPECT_LT(longChain.asked, many.size() * 8001 / 9000);

  // A line without end is listed a little past the longest text, which fails the first pass.
  CountedReader endlessLine{"\xff\x34\x12\x0a\x00"s, '\x91'};
  text = storedProgramText(std::ref(endlessLine));
  EXPECT_EQ(lineEnds(text), 0u);
  EXPECT_GT(text.size(), 32768u);
  EXPECT_LT(text.size(), 32768u + 16);
  EXPECT_LT(endlessLine.asked, 32768u);

  // A CR in a string ends a line for the passes, so it starts the count anew.
  std::string crs = "\x91\"" + std::string(20000, 'x') + "\r" + std::string(20000, 'x');
  EXPECT_EQ(storedProgramText(tokenised({{10, crs}})), "10 PRINT\"" + crs.substr(2) + "\r\n");
}

TEST(StoredProgram, ReadInSmallBlocksListsAsReadWhole) {
  for (const char* name : {"G58_LOVE.TOK", "G58_LOVE.PRO"}) {
    std::string whole = slurp(fixture(name));
    ASSERT_FALSE(whole.empty()) << name;
    // At most 7 bytes more than asked for at a time.
    auto inBlocks = [&whole](size_t n) { return std::string_view(whole).substr(0, n + 7); };
    EXPECT_EQ(storedProgramText(inBlocks), storedProgramText(whole)) << name;
  }
}

TEST(StoredProgram, DamagedFilesStopWithWordsSayingWhere) {
  std::string whole = tokenised({{10, "\x91 \x1d\x00\x00\x40\x81"s}, {20, "\x81"}}, "");
  const StoredCase cases[] = {
      {"\xff", "Damaged program: line link past the end of the file"},
      {"\xff\x34", "Damaged program: line link past the end of the file"},
      {"\xff\x34\x12\x0a", "Damaged program: line link past the end of the file"},
      {whole.substr(0, whole.size() - 2), "Damaged program: line link past the end of the file"},
      {whole.substr(0, whole.size() - 3), "Damaged program: line 20 runs past the end of the file"},
      {"\xff\x34\x12\x0a\x00\x91\xff"s, "Damaged program: line 10 runs past the end of the file"},
      {whole.substr(0, 10), "Damaged program: a number in line 10 is cut off"},
      {"\xff\x34\x12\x0a\x00\x0e\x0a"s, "Damaged program: a number in line 10 is cut off"},
      {tokenised({{20, ""}, {10, ""}}), "Damaged program: line 10 follows line 20"},
      {tokenised({{10, ""}, {10, ""}}), "Damaged program: line 10 follows line 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(damageOf(c.tokens), c.text) << c.text;
  EXPECT_EQ(damageOf(whole), "(not damaged)");
}

// Programs of the corpus, stored by the reference emulator in both forms, with the text it
// lists for them.
const char* const kFixtures[] = {"ALT29_DISTRIBUTIONS", "ALT37_FTBALL", "ALT52_KINEMA", "G58_LOVE"};

TEST(StoredProgram, TokenisedAndProtectedFixturesListAsTheEmulatorLists) {
  for (const char* name : kFixtures) {
    std::string text = slurp(fixture(std::string(name) + ".TXT"));
    ASSERT_FALSE(text.empty()) << name;
    std::string tokenisedForm = slurp(fixture(std::string(name) + ".TOK"));
    std::string protectedForm = slurp(fixture(std::string(name) + ".PRO"));
    ASSERT_EQ(tokenisedForm.front(), '\xff') << name;
    ASSERT_EQ(protectedForm.front(), '\xfe') << name;
    // The emulator's text file ends with a byte 26; the listing's lines end at the chain's end.
    EXPECT_TRUE(storedProgramText(tokenisedForm) + "\x1a" == text) << name;
    EXPECT_TRUE(storedProgramText(protectedForm) + "\x1a" == text) << name;
  }
}

}  // namespace
}  // namespace tolvane
