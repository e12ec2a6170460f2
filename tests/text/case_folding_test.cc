#include "text/case_folding.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/basic_text.h"

namespace tolvane {
namespace {

using testing::toLowerOutsideQuotes;

const char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x9A\x90\x8E\x8F\x80\x92\x99\xA5";
const char kSmallLetters[] = "abcdefghijklmnopqrstuvwxyz\x81\x82\x84\x86\x87\x91\x94\xA4";

TEST(ToLowerOutsideQuotes, FoldsEachCapitalToItsSmallLetter) {
  ASSERT_EQ(sizeof kCapitals - 1, 34u);
  for (size_t k = 0; k < 34; ++k) {
    EXPECT_EQ(toLowerOutsideQuotes(Text(1, kCapitals[k])), Text(1, kSmallLetters[k])) << k + 1;
    EXPECT_EQ(toLowerOutsideQuotes("\"" + Text(1, kCapitals[k])), "\"" + Text(1, kCapitals[k]))
        << k + 1;
  }
  // Every other byte stays, in or out of a literal.
  for (int b = 0; b < 256; ++b) {
    Text one(1, static_cast<char>(b));
    if (Text(kCapitals).find(one) != Text::npos) continue;
    EXPECT_EQ(toLowerOutsideQuotes(one), one) << b;
    EXPECT_EQ(toLowerOutsideQuotes("\"" + one), "\"" + one) << b;
  }
}

TEST(ToLowerOutsideQuotes, LeavesLiteralsAsWritten) {
  struct Case {
    const char* line;
    const char* folded;
  };
  const Case cases[] = {
      {"", ""},
      {"10 PRINT \"Hello WORLD\": GOTO 20", "10 print \"Hello WORLD\": goto 20"},
      {"PRINT \"OPEN TO THE END", "print \"OPEN TO THE END"},
      {"A$=\"\"+B$", "a$=\"\"+b$"},
      {"X \"A\" Y \"B\" Z", "x \"A\" y \"B\" z"},
      {"\x8E\x99\x9A \"\x8E\x99\x9A\"", "\x84\x94\x81 \"\x8E\x99\x9A\""},
      {"\xE2\xE4\xEA\xFF abc 123", "\xE2\xE4\xEA\xFF abc 123"},  // Greek capitals, mask byte
  };
  for (const auto& c : cases) {
    Text folded = toLowerOutsideQuotes(c.line);
    EXPECT_EQ(folded, c.folded) << c.line;
    EXPECT_EQ(toLowerOutsideQuotes(folded), folded) << "folding twice, " << c.line;
  }
}

TEST(CopyFoldedWithBlanks, IgnoresQuotesAndMakesTabsBlanks) {
  struct Case {
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"IF \"AB\" \x9A", "if \"ab\" \x81"},
      // Runs of eight printable ASCII bytes take the fast way; the bytes around A to Z stay.
      {"GOTO ZEBRA @[`{AZ\tX~\x7F", "goto zebra @[`{az x~\x7F"},
  };
  for (const auto& c : cases) {
    std::string from = c.from, to(from.size(), '?');
    copyFoldedWithBlanks(from.data(), from.size(), to.data());
    EXPECT_EQ(to, c.to) << c.from;
  }
}

// Every length up to a few blocks, with a byte that leaves the fast ways at every place: the
// bytes are folded one by one as the table says, and nothing past the run is written.
TEST(CopyFoldedWithBlanks, FoldsEveryLengthAndPlace) {
  const std::string letters = "AZaz@[`{09 ~\x7F";
  for (size_t n = 0; n <= 40; ++n) {
    for (char odd : {'\t', '\x8E', '\x01', 'Q'}) {
      for (size_t at = 0; at < std::max<size_t>(n, 1); ++at) {
        std::string from;
        for (size_t i = 0; i < n; ++i) from += letters[(i * 7) % letters.size()];
        if (at < n) from[at] = odd;
        std::string expected;
        for (char c : from) expected += c == '\t' ? ' ' : foldedByte(c);
        std::string to(n + 16, '?'), also = to, alone = to;
        copyFoldedWithBlanks(from.data(), n, alone.data());
        copyFoldedWithBlanks(from.data(), n, to.data(), also.data());
        for (const std::string& made : {alone, to, also})
          EXPECT_EQ(made, expected + std::string(16, '?')) << n << ' ' << at << ' ' << int(odd);
      }
    }
  }
}

}  // namespace
}  // namespace tolvane
