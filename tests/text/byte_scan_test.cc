#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvane {
namespace {

// Every length up to three blocks and a little more: each block edge, and a last block of each
// size, with and without the reach behind it.
constexpr size_t kLongest = 3 * kBlockSize + 3;

using Search = std::function<size_t(ScanText, size_t)>;
using Expected = std::function<size_t(std::string_view, size_t)>;

// A search against what the library's own search gives, for a text of every length that holds
// the pattern at every position (and once not at all), from every start: in a text that has
// the pattern's bytes right behind its end, which must not be found, with and without leave to
// read them, and in a copy of exactly its own size, which the sanitizer build reads no further
// than.
struct Expectation {
  const char* name;
  Search search;
  Expected expected;
  std::string filler;   // repeated to make the text
  std::string pattern;  // put in at each position
  std::string behind;   // stands behind the text's end
};

void expectAtEveryPlace(const Expectation& e) {
  for (size_t n = 0; n <= kLongest; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      std::string text;
      while (text.size() < n) text += e.filler;
      text.resize(n);
      if (at < n) text.replace(at, std::min(e.pattern.size(), n - at), e.pattern);
      text.resize(n);
      std::string full = text;
      while (full.size() < n + kReadableBehind) full += e.behind;
      auto exact = std::make_unique<char[]>(std::max<size_t>(n, 1));
      std::copy(text.begin(), text.end(), exact.get());
      const std::string_view padded(full.data(), n), alone(exact.get(), n);
      for (size_t from = 0; from <= n; ++from) {
        size_t want = e.expected(text, from);
        ASSERT_EQ(e.search(padded, from), want) << e.name << ": \"" << text << "\" from " << from;
        ASSERT_EQ(e.search(alone, from), want) << e.name << ": \"" << text << "\" from " << from;
        ASSERT_EQ(e.search(withRoomBehind(padded, full), from), want)
            << e.name << " with room: \"" << text << "\" from " << from;
      }
    }
  }
}

TEST(ByteScan, FindsAtEveryOffsetAndLengthAroundTheBlockEdgesAndNothingBehindTheEnd) {
  // The first of "data", "rem" and "'": as the remark or DATA tail is looked for.
  auto firstTailWord = [](ScanText t, size_t from) {
    return findAnyOf<'d', 'r', '\''>(t, from, [text = t.view](size_t p) {
      return text[p] == '\'' || wordAt(text, p, "data") || wordAt(text, p, "rem");
    });
  };
  const Expectation expectations[] = {
      {"a byte", [](ScanText t, size_t from) { return findByte(t, from, ':'); },
       [](std::string_view t, size_t from) { return t.find(':', from); }, "ab", ":", "::::"},
      {"a byte other than one", [](ScanText t, size_t from) { return findOtherThan(t, from, ':'); },
       [](std::string_view t, size_t from) { return t.find_first_not_of(':', from); }, ":", "x",
       "xxxx"},
      {"other than digits and blanks",
       [](ScanText t, size_t from) { return findOtherThanDigitsAndBlanks(t, from); },
       [](std::string_view t, size_t from) { return t.find_first_not_of("0123456789 \t", from); },
       "0 9\t", "/:", "//"},
      {"a word of one byte", [](ScanText t, size_t from) { return findWord(t, from, ","); },
       [](std::string_view t, size_t from) { return t.find(',', from); }, "x", ",", ","},
      {"a word of two bytes", [](ScanText t, size_t from) { return findWord(t, from, "if"); },
       [](std::string_view t, size_t from) { return t.find("if", from); }, "ii", "if", "f"},
      {"a longer word", [](ScanText t, size_t from) { return findWord(t, from, "then"); },
       [](std::string_view t, size_t from) { return t.find("then", from); }, "th", "then", "en"},
      {"one of a set of bytes, as the words it begins", firstTailWord,
       [](std::string_view t, size_t from) {
         return std::min({t.find("data", from), t.find("rem", from), t.find('\'', from)});
       },
       "datre", "rem", "m'"},
      {"one of a set of bytes, as a word of one byte", firstTailWord,
       [](std::string_view t, size_t from) {
         return std::min({t.find("data", from), t.find("rem", from), t.find('\'', from)});
       },
       "dat", "'", "'"},
  };
  for (const Expectation& e : expectations) expectAtEveryPlace(e);
}

TEST(ByteScan, HoldsByteBelowFindsAControlByteInAnyPlaceAndNoOther) {
  // 32, 127 and the bytes from 128 on are glyphs; a zero read behind the end must not count.
  for (unsigned char glyph : {32, 33, 127, 128, 160, 255}) {
    for (size_t n = 0; n <= kLongest; ++n) {
      std::string t(n, static_cast<char>(glyph));
      EXPECT_FALSE(holdsByteBelow(t, 32)) << n << ", glyph " << int{glyph};
      for (unsigned char control : {0, 1, 31}) {
        for (size_t i = 0; i < n; ++i) {
          t.assign(n, static_cast<char>(glyph));
          t[i] = static_cast<char>(control);
          EXPECT_TRUE(holdsByteBelow(t, 32)) << n << " at " << i << ", " << int{control};
        }
      }
    }
  }
}

// The positions each block hands over fresh, put together, are every position from where the
// reading starts whose reach stands in the text, each once and in order, with the text's bytes
// there and in the reach behind them.
template <size_t kReach>
void expectEveryPositionOnce() {
  for (size_t n = 0; n <= kLongest; ++n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
    const std::string room = text + std::string(kReadableBehind, '#');
    for (ScanText scan : {ScanText(text), withRoomBehind({room.data(), n}, room)}) {
      for (size_t from = 0; from <= n; ++from) {
        std::vector<size_t> seen;
        readBlocks<kReach>(scan, from, [&](const char* block, size_t at, BlockBits fresh) {
          for (size_t i = 0; i < kBlockSize; ++i) {
            if ((fresh >> i & 1) == 0) continue;
            seen.push_back(at + i);
            EXPECT_EQ(std::string_view(block + i, kReach + 1), text.substr(at + i, kReach + 1))
                << n << " from " << from << " at " << at + i;
          }
          return false;
        });
        std::vector<size_t> expected;
        for (size_t p = from; p + kReach < n; ++p) expected.push_back(p);
        EXPECT_EQ(seen, expected) << n << " from " << from << ", reach " << kReach
                                  << (scan.roomBehind ? ", with room" : "");
      }
    }
  }
}

TEST(ByteScan, ReadBlocksHandsOverEveryPositionOnceInOrder) {
  expectEveryPositionOnce<0>();
  expectEveryPositionOnce<1>();
  expectEveryPositionOnce<kBlockSize - 1>();
}

TEST(ByteScan, WordsAreComparedExactlyOrInEitherCase) {
  struct Case {
    std::string_view text;
    size_t at;
    std::string_view word;
    bool exact, eitherCase;
  };
  const Case cases[] = {
      {"goto 10", 0, "goto", true, true},
      {"GoTo 10", 0, "goto", false, true},
      {"gotx", 0, "goto", false, false},
      {"got", 0, "goto", false, false},  // the word runs past the end
      {"x rem", 2, "rem", true, true},
      {"x REM", 2, "rem", false, true},
      {"x\x8E", 1, "\x84", false, false},                     // only A to Z have another case
      {std::string_view("go\0", 3), 0, "go ", false, false},  // a NUL is no blank either way
      {"", 0, "", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wordAt(c.text, c.at, c.word), c.exact) << c.text;
    EXPECT_EQ(wordInEitherCaseAt(c.text, c.at, c.word), c.eitherCase) << c.text;
  }
}

TEST(DigitRunAt, FindsTheRunAndItsNumberWithOrWithoutEightBytesBehind) {
  struct Case {
    std::string_view text;
    size_t at;
    size_t length;
    uint16_t number;
  };
  const Case cases[] = {
      {"GOTO 100", 5, 3, 100},
      {"GOTO 100 : PRINT", 5, 3, 100},
      {"1234567X", 0, 7, 1234567 % 65536},
      {"12345678", 0, 8, 12345678 % 65536},
      {"123456789012 PRINT", 0, 12, 123456789012 % 65536},
      {"X1234567890", 0, 0, 0},
      {"10/ABCDEFG", 0, 2, 10},
      {"10:ABCDEFG", 0, 2, 10},
      {"10\xB0\xB9"
       "ABCDEF",
       0, 2, 10},
      {"65536 ELSE 1", 0, 5, 0},
      {"0065546 ELSE 1", 0, 7, 10},
      {"99999 ELSE 1", 0, 5, 99999 % 65536},
      {"000065530", 0, 9, 65530},
      {"123456789", 0, 9, 123456789 % 65536},
      {"7", 0, 1, 7},
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    DigitRun run = digitRunAt(c.text, c.at);
    EXPECT_EQ(run.length, c.length) << c.text;
    EXPECT_EQ(run.number, c.number) << c.text;
    // The value of a run short enough for it, in both ways.
    if (c.length <= 9) {
      EXPECT_EQ(run.value,
                c.length == 0 ? 0 : std::stoul(std::string(c.text.substr(c.at, c.length))))
          << c.text;
    }
  }
}

#if TOLVANE_DEBUG_CHECKS
TEST(DebugCheck, StopsASearchThatStartsBehindItsText) {
  EXPECT_DEATH(findByte(std::string_view("ab"), 3, 'a'), "debug check failed: from <= ");
}
#endif

}  // namespace
}  // namespace tolvane
