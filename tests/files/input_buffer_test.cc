// The kept input, as the line files read it: read once, by the first pass, and the same bytes
// for every later one.
#include "files/input_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "files/line_files.h"
#include "files/live_file_system.h"
#include "support/failure_words.h"
#include "support/line_reading.h"

namespace tolvane {
namespace {

using testing::failureWords;
using testing::LiveFileSystem;
using testing::readLine;
using testing::readToEnd;

TEST(KeptInput, EveryLaterReaderSeesTheBytesTheFirstOneRead) {
  LiveFileSystem fs;
  fs.content = "10 A\r\n20 B\r\n";
  LineFiles files(fs);
  // Before any first pass there is no kept input to reopen, so the number counts as bad.
  EXPECT_EQ(failureWords([&] { files.reopenInput(1); }), "Bad file name or number");
  files.openInput(Text("IN"), 1);
  EXPECT_EQ(readToEnd(files, 1), (std::vector<Text>{"10 A", "20 B"}));
  files.closeFile(1);
  fs.content = "10 A\r\n20 B\r\n30 C\r\n";  // grown on disk after the first pass
  for (int pass = 2; pass <= 3; ++pass) {
    files.reopenInput(1);
    EXPECT_EQ(failureWords([&] { files.reopenInput(1); }), "File already open");
    EXPECT_EQ(readToEnd(files, 1), (std::vector<Text>{"10 A", "20 B"})) << "pass " << pass;
    files.closeFile(1);
  }
  // Two lines of 6 bytes each make 12. The 6 bytes added after the first pass would raise the
  // count if a later pass went back to the file.
  EXPECT_EQ(fs.bytesRead, 12u) << "the file is read once";
}

TEST(KeptInput, AHugeFileIsRefusedWithoutBeingReadWhole) {
  LiveFileSystem fs;
  fs.repeatedLine = "10 GOTO 10\r\n";
  LineFiles files(fs);
  files.openInput(Text("IN"), 1);
  for (int i = 0; i < 8001; ++i) readLine(files, 1);
  // 8001 lines of 12 bytes need 96012 bytes. Reading ahead by at most one 64 KiB block is allowed,
  // and the 1 turns the strict comparison into "at most".
  EXPECT_LT(fs.bytesRead, 8001 * fs.repeatedLine.size() + 64 * 1024 + 1);

  LiveFileSystem endless;
  endless.repeatedLine = "x";
  LineFiles other(endless);
  other.openInput(Text("IN"), 1);
  // The input has no line end at all, so reading must stop by the length limit of 32767. Otherwise
  // this call would go on for ever.
  EXPECT_EQ(failureWords([&] { readLine(other, 1); }), "String too long");
  EXPECT_LT(endless.bytesRead, 32768 + 64 * 1024 + 1);
}

TEST(KeptInput, BytesPutInPlaceOfTheFileAreWhatEveryPassReads) {
  LiveFileSystem fs;
  fs.content = std::string(100000, '\xff');
  LineFiles files(fs);
  files.openInput(Text("IN"), 1);
  InputBuffer* kept = files.keptInput();
  ASSERT_NE(kept, nullptr);
  // 100000 bytes are more than one 64 KiB block. The loop goes on until grow() has nothing more to
  // add, and then the buffer must be complete.
  while (kept->grow()) {
  }
  EXPECT_EQ(kept->bytes().size(), 100000u);
  EXPECT_TRUE(kept->complete());
  // Replaced before the first line is read, so the first pass already gets the new bytes, and so
  // does the reopened one. The last line counts although no CR LF ends it.
  kept->replace("10 X\r\n20 Y");
  EXPECT_EQ(readToEnd(files, 1), (std::vector<Text>{"10 X", "20 Y"}));
  files.closeFile(1);
  files.reopenInput(1);
  EXPECT_EQ(readToEnd(files, 1), (std::vector<Text>{"10 X", "20 Y"}));
}

}  // namespace
}  // namespace tolvane
