/*
 * Feeds terminal bytes to a KeyDecoder and compares what it gives with PC keys: plain characters,
 * scan codes, and UTF-8 turned into code page 437. The helper decode runs a whole input to its
 * end, while the last test stops inside sequences to see that nothing comes out early. take(false)
 * leaves an unfinished sequence waiting; take(true) says that the terminal has gone quiet, which
 * settles it.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

// Every key the bytes give, the terminal staying quiet after the last byte.
std::vector<Text> decode(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<Text> keys;
  for (char c : bytes) {
    // Keys are taken after every byte, as they would come from a live terminal. A lone \x1b gives
    // nothing here and becomes the Esc key only in the take(true) loop below.
    decoder.feed(static_cast<unsigned char>(c));
    while (auto key = decoder.take(false)) keys.push_back(*key);
  }
  while (auto key = decoder.take(true)) keys.push_back(*key);
  // Once the terminal is quiet, no input may leave bytes behind in the decoder.
  EXPECT_FALSE(decoder.pending());
  return keys;
}

Text scan(ScanCode c) { return scanKey(c); }

TEST(KeyDecoder, SequencesGivePcKeys) {
  // A 5 ahead of the final letter stands for Ctrl: \x1b[D is Left and \x1b[1;5D is Ctrl+Left. An
  // \x1b that starts no sequence is a key by itself, so \x1bx gives two keys.
  const struct {
    std::string bytes;
    std::vector<Text> keys;
  } cases[] = {
      {"a Z", {"a", " ", "Z"}},
      {"\r\t\b\x03", {"\r", "\t", "\b", "\x03"}},
      {"\x7f", {"\b"}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D",
       {scan(kScanUp), scan(kScanDown), scan(kScanRight), scan(kScanLeft)}},
      {"\x1bOA\x1bOD", {scan(kScanUp), scan(kScanLeft)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF",
       {scan(kScanHome), scan(kScanEnd), scan(kScanHome), scan(kScanEnd)}},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~",
       {scan(kScanHome), scan(kScanHome), scan(kScanEnd), scan(kScanEnd)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       {scan(kScanInsert), scan(kScanDelete), scan(kScanPageUp), scan(kScanPageDown)}},
      {"\x1bOP\x1bOS\x1b[11~\x1b[15~\x1b[17~\x1b[21~",
       {scanKey(ScanCode(59)), scanKey(ScanCode(62)), scanKey(ScanCode(59)), scanKey(ScanCode(63)),
        scanKey(ScanCode(64)), scanKey(ScanCode(68))}},
      {"\x1b[[A\x1b[[E", {scanKey(ScanCode(59)), scanKey(ScanCode(63))}},
      {"\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[1;5H",
       {scan(kScanCtrlLeft), scan(kScanCtrlRight), scan(kScanCtrlEnd), scan(kScanCtrlHome)}},
      {"\x1bO5D\x1b[5C\x1bOd\x1b[8^",
       {scan(kScanCtrlLeft), scan(kScanCtrlRight), scan(kScanCtrlLeft), scan(kScanCtrlEnd)}},
      {"\x1b[1;2A\x1b[3;3~", {scan(kScanUp), scan(kScanDelete)}},  // shift and alt are dropped
      {"\x1b[1;5P", {scanKey(ScanCode(59))}},
      {"\x1bOM", {"\r"}},
      {"\x1b", {"\x1b"}},
      {"\x1bx", {"\x1b", "x"}},
      {"\x1b\x1b[A", {"\x1b", scan(kScanUp)}},
      {"\x1b[200~x\x1b[99Zy", {"x", "y"}},  // sequences of no use are dropped
      {"\xC3\xA9\xE2\x86\x90\xC2\xA2", {"\x82", "\x1b", "\x9b"}},  // é ← ¢ as code page 437
      {"\xE2\x82\xAC!", {scan(kScanNoGlyph), "!"}},  // € has no glyph: a key of no use
      {"\xE9t", {"\xE9", "t"}},                      // not UTF-8: taken as it is
      {"\xC3", {"\xC3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
  KeyDecoder decoder;
  for (char c : std::string("\x1b[1;5")) {
    decoder.feed(static_cast<unsigned char>(c));
    EXPECT_EQ(decoder.take(false), std::nullopt);
  }
  EXPECT_TRUE(decoder.pending());
  decoder.feed('D');
  EXPECT_EQ(decoder.take(false), scanKey(kScanCtrlLeft));
  // These are the first two of the three UTF-8 bytes of ←, so no key may come yet. The whole
  // character gives 0x1B, its place in code page 437, which is the same byte as the Esc key.
  decoder.feed(0xE2);
  decoder.feed(0x86);
  EXPECT_EQ(decoder.take(false), std::nullopt);
  decoder.feed(0x90);
  EXPECT_EQ(decoder.take(false), Text("\x1b"));
}

}  // namespace
}  // namespace tolvane
