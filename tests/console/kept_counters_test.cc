// The screen keeps the counters shown after every line and draws them only when the screen is
// next read or changed. Whole runs here go once with kept counters and once with counters
// drawn at once, and the screens must be the same wherever a display could look: at flushes
// spread over the run (as a terminal's frames fall), at every wait, at the end, and in every
// row of the transcript.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/plain_console.h"
#include "process/process.h"
#include "shell/start.h"
#include "support/eager_counters.h"
#include "support/files.h"
#include "support/memory_file_system.h"
#include "support/memory_run.h"
#include "support/text_key_input.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// A plain console that takes a picture of the screen now and then.
class PictureConsole : public PlainConsole {
 public:
  PictureConsole(KeyInput& keys, bool drawAtOnce)
      : PlainConsole(keys, [this](std::string_view row) { transcript += row; }),
        drawAtOnce_(drawAtOnce) {}

  void showCounter(int c, std::string_view label, std::string_view digits) override {
    if (!drawAtOnce_) return PlainConsole::showCounter(c, label, digits);
    testing::drawCounterAtOnce(screen_, c, label, digits);
    afterChange();
  }
  void showCount(int c, long long value) override {
    if (!drawAtOnce_) return PlainConsole::showCount(c, value);
    testing::drawCountAtOnce(screen_, c, value);
    afterChange();
  }
  bool awaitKey() override {
    takePicture();
    return PlainConsole::awaitKey();
  }
  void takePicture() {
    std::string picture;
    for (int r = 1; r <= screen_.rows(); ++r)
      for (int c = 1; c <= kScreenColumns; ++c) {
        picture += static_cast<char>(screen_.cell(r, c).glyph);
        picture += static_cast<char>(screen_.cell(r, c).colour);
      }
    picture += std::to_string(screen_.cursorRow()) + "," + std::to_string(screen_.cursorColumn()) +
               "," + std::to_string(screen_.colour());
    pictures.push_back(std::move(picture));
  }

  std::string transcript;
  std::vector<std::string> pictures;

 protected:
  // Flushes fall at changes 1, 3, 6, 10, ...: often at first, then ever more rarely, so
  // that counters are kept over many lines between them.
  void changed() override {
    if (++changes_ == nextPicture_) {
      takePicture();
      nextPicture_ += ++gap_;
    }
  }

 private:
  bool drawAtOnce_;
  long changes_ = 0, nextPicture_ = 1, gap_ = 0;
};

struct Run {
  int status;
  std::string transcript;
  std::vector<std::string> pictures;
};

Run runWith(bool drawAtOnce, const std::string& program, const std::string& tail) {
  MemoryFileSystem files;
  files.files["IN.BAS"] = program;
  TextKeyInput keys("");
  PictureConsole console(keys, drawAtOnce);
  int status = testing::startProgramOn(tail, console, files);
  console.finish();
  console.takePicture();
  return {status, console.transcript, console.pictures};
}

void expectTheSameScreens(const std::string& program, const std::string& what) {
  for (const char* tail : {"IN OUT", "IN OUT /D"}) {
    Run kept = runWith(false, program, tail), atOnce = runWith(true, program, tail);
    EXPECT_EQ(kept.status, atOnce.status) << what << ", " << tail;
    EXPECT_EQ(kept.transcript, atOnce.transcript) << what << ", " << tail;
    ASSERT_EQ(kept.pictures.size(), atOnce.pictures.size()) << what << ", " << tail;
    for (size_t i = 0; i < kept.pictures.size(); ++i)
      ASSERT_TRUE(kept.pictures[i] == atOnce.pictures[i])
          << what << ", " << tail << ", picture " << i;
  }
}

std::string lines(std::initializer_list<std::string> texts) {
  std::string program;
  for (const auto& t : texts) program += t + "\r\n";
  return program;
}

TEST(KeptCounters, CountsOneAfterAnotherDrawAsCountsDrawnAtOnce) {
  // Counts that keep, gain and lose digits, change sign, and pass the longest the screen keeps
  // by its value; the screens are compared after every prefix of the list, so that each count
  // is kept over the ones before it.
  const long long counts[] = {9,
                              10,
                              5,
                              -3,
                              -10,
                              0,
                              123456789012345678,
                              12,
                              -12,
                              99,
                              100,
                              7,
                              1234567890123456789,
                              -9223372036854775807LL,
                              42,
                              -1,
                              -1};
  for (size_t prefix = 1; prefix <= std::size(counts); ++prefix) {
    Screen kept, atOnce;
    kept.printText("Lines left:");
    atOnce.printText("Lines left:");
    for (size_t i = 0; i < prefix; ++i) {
      kept.showCount(12, counts[i]);
      testing::drawCountAtOnce(atOnce, 12, counts[i]);
      ASSERT_EQ(kept.cursorColumn(), atOnce.cursorColumn()) << counts[i];
    }
    for (int c = 1; c <= kScreenColumns; ++c)
      ASSERT_EQ(kept.cell(1, c), atOnce.cell(1, c)) << "after " << prefix << ", column " << c;
  }
}

TEST(KeptCounters, DrawTheSameScreensAsCountersDrawnAtOnce) {
  struct Case {
    const char* what;
    std::string program;
  };
  std::string manyUndefined, longNumber = "1" + std::string(100, '0') + " PRINT";
  for (int i = 1; i <= 40; ++i)
    manyUndefined += std::to_string(i) + " GOTO 999" + std::to_string(i) + "\r\n";
  const Case cases[] = {
      {"shrinking line numbers", lines({"1000 PRINT", "20 GOTO 1000", "5 GOTO 20", "100000 END"})},
      {"a line number longer than a row", lines({"10 GOTO 20", longNumber, "20 END"})},
      {"no line numbers", lines({"PRINT", "", "  X=1"})},
      {"Pass 2 reports that scroll the screen", manyUndefined},
      {"one report among good lines", lines({"10 GOTO 20", "20 GOSUB 5", "30 RETURN"})},
      {"an empty file", ""},
      {"counts that lose a digit",
       [] {
         std::string p;
         for (int i = 1; i <= 120; ++i) p += std::to_string(i * 10) + " GOTO 10\r\n";
         return p;
       }()},
  };
  for (const auto& c : cases) expectTheSameScreens(c.program, c.what);
}

TEST(KeptCounters, DrawTheSameScreensOnTheCorpusAndTheFuzzFindings) {
  int compared = 0;
  for (fs::path dir :
       {fs::path(TOLVANE_SOURCE_DIR) / "fuzz" / "regressions",
        fs::path(TOLVANE_SOURCE_DIR) / "fuzz" / "seeds", testing::corpusDirectory()}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".expected") continue;
      expectTheSameScreens(testing::slurp(entry.path()), entry.path().string());
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace tolvane
