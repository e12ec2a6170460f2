/*
 * Pins down how numbered files are read and written line by line, mostly against file systems held
 * in memory. Reading tests send raw bytes through linesOf, which reads them in two ways and
 * demands equal results. Writing tests open an output, write, close it and then compare the target
 * byte by byte, since the target changes only at a successful close. The remaining tests cover
 * refused opens, wrong modes and number handling, comparing the words of each failure with "no
 * failure" for success.
 */
#include "files/line_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/live_file_system.h"
#include "support/failure_words.h"
#include "support/line_reading.h"
#include "support/memory_file_system.h"

namespace tolvane {
namespace {

using testing::failureWords;
using testing::isOpen;
using testing::LiveFileSystem;
using testing::readLine;
using testing::readToEnd;

// Takes the length explicitly, because a string built from a bare literal would end at its first
// NUL.
std::string bytes(const char* b, size_t n) { return std::string(b, n); }

/// Every line of the bytes, read the way the passes read them; as views, the same lines.
std::vector<Text> linesOf(const std::string& content) {
  MemoryFileSystem fs;
  fs.files["IN"] = content;
  // Two separate readers over the same bytes: one takes lines as texts, the other as views. Each
  // has its own position, so both can use number 1.
  LineFiles files(fs), viewed(fs);
  files.openInput(Text("IN"), 1);
  viewed.openInput(Text("IN"), 1);
  std::vector<Text> lines, views;
  // Storage lent to readLineView for lines it has to assemble. Each view is copied into a Text at
  // once, so a later call may reuse the room.
  Text room;
  while (!files.atEnd(1)) lines.push_back(readLine(files, 1));
  while (!viewed.atEnd(1)) views.emplace_back(viewed.readLineView(1, room));
  // Once atEnd holds, one more read must fail instead of giving an empty line, in both ways of
  // reading.
  EXPECT_EQ(failureWords([&] { readLine(files, 1); }), "Input past end of file");
  EXPECT_EQ(failureWords([&] { viewed.readLineView(1, room); }), "Input past end of file");
  EXPECT_EQ(views, lines);
  return lines;
}

TEST(ReadLine, LineEndsAndSpecialBytes) {
  struct Case {
    std::string content;
    std::vector<Text> lines;
  };
  // In these rows a CR ends a line and takes a directly following LF with it, while other LFs are
  // data. An LF CR pair is data as a whole, so "A\n\r\rB" splits at the second CR. NULs are
  // dropped but still part a pair: in "A\r\0\nB" the LF opens the next line. The byte 1A ends the
  // input, and NULs behind the last line end give one more, empty line.
  const Case cases[] = {
      {"10 PRINT\r\n20 END", {"10 PRINT", "20 END"}},
      {"ab\r\ncd", {"ab", "cd"}},
      {"A\nB\r\n", {"A\nB"}},
      {"A\rB\r\n", {"A", "B"}},
      {"A\n\rB\r\n", {"A\n\rB"}},
      {"A\n\n\rB\r\n", {"A\n\n\rB"}},
      {"A\n\r\rB", {"A\n\r", "B"}},
      {"A\n\r\n\rB", {"A\n\r\n\rB"}},
      {bytes("A\n\0\rB", 5), {"A\n", "B"}},
      {bytes("A\r\0\nB", 5), {"A", "\nB"}},
      {bytes("A\0B\r\n", 5), {"AB"}},
      {bytes("A\r\n\0\0", 5), {"A", ""}},
      {"A\r\n\x1a"
       "B\r\n",
       {"A"}},
      {"A\nB\r\x1a"
       "C",
       {"A\nB"}},
      {"A\x1a", {"A"}},
      {"\x1a", {}},
      {"", {}},
      {"A\r", {"A"}},
      {"A\r\r", {"A", ""}},
      {"\r\n", {""}},
      {"\n\r", {"\n\r"}},
      {"\r\n\r\nB", {"", "", "B"}},
      {"\xff\x80\t\r\n", {"\xff\x80\t"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(linesOf(c.content), c.lines) << ::testing::PrintToString(c.content);
}

TEST(ReadLine, WithoutACrBeforeTheEndEveryLfEndsALine) {
  struct Case {
    std::string content;
    std::vector<Text> lines;
  };
  // What follows the byte 1A does not count: "A\nB\x1aC\r\n" has its CR behind the end, so LF
  // still ends the lines. With a CR before the end, as in "A\nB\nC\rD\n", the same LFs become
  // data.
  const Case cases[] = {
      {"A\n", {"A"}},
      {"10 PRINT\n20 END\n", {"10 PRINT", "20 END"}},
      {"A\n\nB", {"A", "", "B"}},
      {bytes("A\0\nB\n\x1a\r\n", 8), {"A", "B"}},
      {"\n", {""}},
      {"A\nB\x1a"
       "C\r\n",
       {"A", "B"}},
      // One CR anywhere before the end: the saved-file rules.
      {"A\nB\n\r", {"A\nB\n\r"}},
      {"A\nB\nC\rD\n", {"A\nB\nC", "D\n"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(linesOf(c.content), c.lines) << ::testing::PrintToString(c.content);
  // The decision is made on the whole input, also when its CR lies past the first block.
  EXPECT_EQ(linesOf(std::string(70000, '\0') + "A\nB\r\n"), std::vector<Text>{"A\nB"});
  // The 70000 NULs fill more than the first 65536 bytes and vanish from the lines, so the first
  // block alone can't tell which rule applies.
  EXPECT_EQ(linesOf(std::string(70000, '\0') + "A\nB\n"), (std::vector<Text>{"A", "B"}));
}

TEST(ReadLine, LongLinesAndBlockBorders) {
  EXPECT_EQ(linesOf(std::string(600, 'x')), std::vector<Text>{std::string(600, 'x')});
  EXPECT_EQ(linesOf(std::string(32767, 'x')), std::vector<Text>{std::string(32767, 'x')});
  MemoryFileSystem fs;
  // 32767 bytes are the longest line accepted. One byte more is refused even though a proper CR LF
  // follows it.
  fs.files["IN"] = std::string(32768, 'x') + "\r\n";
  LineFiles files(fs);
  files.openInput(Text("IN"), 1);
  EXPECT_EQ(failureWords([&] { readLine(files, 1); }), "String too long");
  // A fresh reader, so that the view is tested from the first byte and not from wherever the
  // failed read stopped.
  LineFiles viewed(fs);
  viewed.openInput(Text("IN"), 2);
  Text room;
  EXPECT_EQ(failureWords([&] { viewed.readLineView(2, room); }), "String too long");

  // A CR LF and an LF CR pair each cut by the 64 KiB block border.
  std::string first = std::string(32000, 'a') + "\r\n" + std::string(32000, 'b') + "\r\n";
  // first is 64004 bytes long, so third gets 1531 and ends at offset 65534. The next byte, at
  // 65535, is the last of the first block, and its partner opens the second.
  std::string third(65535 - first.size(), 'c');
  EXPECT_EQ(linesOf(first + third + "\r\nd\r\n"),
            (std::vector<Text>{std::string(32000, 'a'), std::string(32000, 'b'), third, "d"}));
  EXPECT_EQ(linesOf(first + third + "\n\rd\r\n"),
            (std::vector<Text>{std::string(32000, 'a'), std::string(32000, 'b'), third + "\n\rd"}));
}

// A run of NULs reads as one NUL does, wherever one changes the reading (behind a CR, between
// LFs, at the end), also across the borders of the blocks read; and only one is held.
TEST(ReadLine, ARunOfNulsReadsAsOneAndIsHeldAsOne) {
  // The # stands for the NULs: one of them in the first text, 3 MiB in the second, which is 48
  // blocks of 64 KiB. The other tests settle how a single NUL reads, so equality with it is enough
  // here.
  for (std::string c :
       {"A\n#\rB\r\n", "A\r#\nB", "A#B\r\n", "A\r\n#", "A\n#\nB\r\n", "#", "A\n#B\n", "#\xff"}) {
    std::string one, many;
    for (char b : c) {
      one += b == '#' ? std::string(1, '\0') : std::string(1, b);
      many += b == '#' ? std::string(3 << 20, '\0') : std::string(1, b);
    }
    EXPECT_EQ(linesOf(many), linesOf(one)) << ::testing::PrintToString(one);
  }
  LiveFileSystem fs;
  fs.content = "10 A\r\n" + std::string(10 << 20, '\0') + "20 B\r\n" + std::string(100, '\0');
  LineFiles files(fs);
  files.openInput(Text("IN"), 1);
  EXPECT_EQ(readToEnd(files, 1), (std::vector<Text>{"10 A", "20 B", ""}));
  // Each byte is fetched from the file, the 10 MiB of NULs included; the saving lies in what is
  // kept.
  EXPECT_EQ(fs.bytesRead, fs.content.size());
  // Kept are 6 + 1 + 6 + 1 = 14 bytes, one NUL for each run. The literal is cut after \0 because
  // "\020" would be read as a single octal escape.
  EXPECT_EQ(files.keptInput()->bytes(), bytes("10 A\r\n\0"
                                              "20 B\r\n\0",
                                              14));
}

TEST(AtEnd, LooksWithoutReading) {
  MemoryFileSystem fs;
  fs.files["IN"] = "A\r\n\x1a";
  LineFiles files(fs);
  files.openInput(Text("IN"), 1);
  EXPECT_FALSE(files.atEnd(1));
  // Asked twice on purpose: if looking used up a byte, the second answer or the line read next
  // would change. The same goes for the pair after the line, where the byte 1A already counts as
  // the end.
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(readLine(files, 1), "A");
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_TRUE(files.atEnd(1));
}

TEST(WriteLine, WritesTheBytesAndCrLf) {
  MemoryFileSystem fs;
  LineFiles files(fs);
  files.openOutput(Text("OUT"), 2);
  files.writeLine(2, "");
  files.writeLine(2, std::string(300, 'y'));
  // Bytes that mean something when read, such as 1A, NUL and CR LF, go out unchanged within a
  // line. The 5 bytes plus the line's own CR LF make the 7 expected below.
  files.writeLine(2, bytes("\x1a\0\xff\r\n", 5));
  std::string many;
  // 3000 lines of 102 bytes make 306000 bytes, so the output is far larger than a 64 KiB block.
  // The letter changes with each line so that lost or swapped lines show.
  for (int i = 0; i < 3000; ++i) {
    Text line = std::string(100, static_cast<char>('a' + i % 26));
    files.writeLine(2, line);
    many += line + "\r\n";
  }
  EXPECT_EQ(fs.files.count("OUT"), 0u) << "the target appears only when closed";
  files.closeFile(2);
  EXPECT_EQ(fs.files["OUT"],
            "\r\n" + std::string(300, 'y') + "\r\n" + bytes("\x1a\0\xff\r\n\r\n", 7) + many);
}

TEST(WriteLine, AnIndentOfAnyWidthStandsBeforeItsTextAndLeavesTheNextLineWhole) {
  MemoryFileSystem fs;
  LineFiles files(fs);
  files.openOutput(Text("OUT"), 2);
  LineOutput& out = files.output(2);
  std::string expected;
  for (size_t indent : {0, 1, 15, 16, 17, 29, 30, 31, 40}) {
    for (std::string_view text : {"", "x", "print a"}) {
      out.writeIndentedLine(indent, '\t', text);
      expected += std::string(indent, '\t') + std::string(text) + "\r\n";
    }
    // Lines of the indent alone, some runs of them longer than the buffer.
    for (size_t count : {0, 1, 3, 40000}) {
      // Mind the order of arguments: here the count comes before the indent, while
      // writeIndentedLine starts with the indent. A count of 0 writes nothing, and an indent of 0
      // writes bare line ends.
      out.writeIndentLines(count, indent, '\t');
      for (size_t i = 0; i < count; ++i) expected += std::string(indent, '\t') + "\r\n";
      // A plain line after each run shows that no indent is left over for the next line.
      out.writeLine("-");
      expected += "-\r\n";
    }
  }
  files.closeFile(2);
  EXPECT_EQ(fs.files["OUT"], expected);
}

TEST(OpenOutput, TheTargetEndsHoldingExactlyTheLinesWritten) {
  // Much longer than anything written below, so a target that was overwritten in place without
  // being cut would still show its old tail.
  const std::string old(10000, 'o');
  struct Case {
    std::vector<Text> lines;
    bool closed;
    std::string after;
  };
  const Case cases[] = {
      {{"x"}, true, "x\r\n"},
      {{}, true, ""},
      {{"x"}, false, old},  // a run that ends before closing leaves the target alone
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    fs.files["OUT"] = old;
    LineFiles files(fs);
    files.openOutput(Text("OUT"), 2);
    for (const auto& line : c.lines) files.writeLine(2, line);
    if (c.closed) files.closeFile(2);
    // After a close this must change nothing. Without one it drops the open output, and the old
    // content has to survive.
    files.abandonAll();
    EXPECT_EQ(fs.files["OUT"], c.after);
  }
}

TEST(OpenOutput, AFullDiskFailsTheCloseAndKeepsTheTarget) {
  MemoryFileSystem fs;
  fs.files["OUT"] = "old";
  fs.sizeLimit = 100;
  LineFiles files(fs);
  files.openOutput(Text("OUT"), 2);
  // 200 bytes and the line end exceed the limit of 100, yet the write itself raises no failure
  // here. A caller learns of the full disk from closeFile, so that result must not be ignored.
  files.writeLine(2, std::string(200, 'z'));
  EXPECT_EQ(failureWords([&] { files.closeFile(2); }), "Disk full");
  // The number is released although the close failed, so it does not stay in use.
  EXPECT_FALSE(isOpen(files, 2));
  EXPECT_EQ(fs.files["OUT"], "old");
}

TEST(Open, RefusalsAndTheirWords) {
  struct Case {
    const char* name;
    bool output;
    const char* words;
  };
  // An empty name is blamed on the number, wildcards on the name. Device names are matched in
  // either letter case and need their colon: "LPT1:" is a device, even with text behind it, while
  // "LPT1", "XLPT1:" and "LPT4:" open as ordinary files.
  const Case cases[] = {
      {"", false, "Bad file name or number"},
      {"", true, "Bad file name or number"},
      {"*.BAS", false, "Bad file name"},
      {"A?.BAS", true, "Bad file name"},
      {"LPT1:", true, "Device unavailable"},
      {"lpt1:x", false, "Device unavailable"},
      {"KYBD:", false, "Device unavailable"},
      {"SCRN:", true, "Device unavailable"},
      {"Cons:", false, "Device unavailable"},
      {"COM1:", true, "Device unavailable"},
      {"COM2:", true, "Device unavailable"},
      {"LPT2:", true, "Device unavailable"},
      {"LPT3:", true, "Device unavailable"},
      {"PIPE:", true, "Device unavailable"},
      {"MISSING.BAS", false, "File not found"},
      {"LPT4:", true, "no failure"},
      {"LPT1", true, "no failure"},
      {"XLPT1:", true, "no failure"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    fs.files["A.BAS"] = "10 END\r\n";
    // A file of this very name exists, so the refusal of "*.BAS" must come from the wildcard in
    // the name and not from a failed lookup.
    fs.files["*.BAS"] = "";
    LineFiles files(fs);
    auto open = [&] {
      c.output ? files.openOutput(Text(c.name), 2) : files.openInput(Text(c.name), 1);
    };
    EXPECT_EQ(failureWords(open), c.words) << c.name;
    EXPECT_EQ(isOpen(files, c.output ? 2 : 1), std::string(c.words) == "no failure") << c.name;
  }
}

TEST(Open, NumbersAndFilesInUse) {
  MemoryFileSystem fs;
  fs.files["IN"] = "A\r\n";
  LineFiles files(fs);
  // 0 and 256 lie just outside the accepted range of numbers.
  EXPECT_EQ(failureWords([&] { files.openInput(Text("IN"), 0); }), "Bad file name or number");
  EXPECT_EQ(failureWords([&] { files.openOutput(Text("OUT"), 256); }), "Bad file name or number");
  files.openInput(Text("IN"), 1);
  EXPECT_EQ(failureWords([&] { files.openInput(Text("IN"), 1); }), "File already open");
  EXPECT_EQ(failureWords([&] { files.openOutput(Text("OUT"), 1); }), "File already open");
  // An output may not target a file that is being read, even under another number; closing it
  // would replace the file while its reader is still open.
  EXPECT_EQ(failureWords([&] { files.openOutput(Text("IN"), 2); }), "File already open");
  EXPECT_FALSE(isOpen(files, 2));
  EXPECT_EQ(fs.files["IN"], "A\r\n");
  // The refused opens above must leave reader 1 in place, still at its first byte.
  EXPECT_EQ(readLine(files, 1), "A");
  files.openInput(Text("IN"), 3);  // a second reader of the same file is fine
  EXPECT_EQ(readLine(files, 3), "A");
}

TEST(Open, WrongModesAndFreeNumbers) {
  MemoryFileSystem fs;
  fs.files["IN"] = "A\r\n";
  LineFiles files(fs);
  files.openInput(Text("IN"), 1);
  files.openOutput(Text("OUT"), 2);
  // A number in use for the other direction gives "Bad file mode", a free one "Bad file name or
  // number". Callers can tell the two mistakes apart by these words.
  EXPECT_EQ(failureWords([&] { files.atEnd(2); }), "Bad file mode");
  EXPECT_EQ(failureWords([&] { readLine(files, 2); }), "Bad file mode");
  EXPECT_EQ(failureWords([&] { files.writeLine(1, "x"); }), "Bad file mode");
  EXPECT_EQ(failureWords([&] { readLine(files, 5); }), "Bad file name or number");
  EXPECT_EQ(failureWords([&] { files.atEnd(5); }), "Bad file name or number");
  EXPECT_EQ(failureWords([&] { files.writeLine(5, "x"); }), "Bad file name or number");
  // Closing is forgiving where reading and writing are not: free numbers and those out of range,
  // like 0 and 300, are passed over without a failure.
  for (int n : {0, 5, 255, 300}) EXPECT_EQ(failureWords([&] { files.closeFile(n); }), "no failure");
  files.closeFile(1);
  EXPECT_FALSE(isOpen(files, 1));
  files.openInput(Text("IN"), 1);
  EXPECT_EQ(readLine(files, 1), "A") << "a reopened file starts at its first byte";
}

}  // namespace
}  // namespace tolvane
