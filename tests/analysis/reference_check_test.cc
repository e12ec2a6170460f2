#include "analysis/reference_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/line_numbers.h"
#include "process/process.h"
#include "support/files.h"
#include "support/memory_run_state.h"
#include "support/plain_forms.h"
#include "text/word_lists.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

TEST(CheckText, MasksLiteralsFoldsAndCutsBehindData) {
  struct Case {
    const char* line;
    const char* checkText;
  };
  const Case cases[] = {
      {"20 IF A$=\"X\" THEN 0900", "20 if a$=<> then 0900"},
      {"PRINT \"\"; \"a\"", "print <>; <>"},
      {"PRINT \"open", "print <>"},
      {"A\tB", "a b"},
      {"READ A: DATA 1,2", "read a: data"},
      {"X = MYDATA: GOTO 10", "x = mydata: goto 10"},
      // Code behind a DATA statement is shown whole; a tail no code follows is cut as ever.
      {"READ A: DATA 5: GOTO 40", "read a: data 5: goto 40"},
      {"GOTO 5: REM SEE DATA X", "goto 5: rem see data"},
      {"GOTO 5: DATA 1: DATA 2", "goto 5: data"},
      {"\x8E\x99\x9A \xE2", "\x84\x94\x81 \xE2"},
  };
  for (const auto& c : cases) EXPECT_EQ(testing::checkTextOf(c.line), c.checkText) << c.line;
}

// Runs Pass 1 and Pass 2 over bytes as the input, in memory.
void checkInput(testing::MemoryRunState& state, const std::string& bytes) {
  RunState& run = state.run;
  state.fs.files["IN.BAS"] = bytes;
  run.files.openInput(Text("IN.BAS"), kInputFile);
  scanLineNumbers(run);
  run.files.closeFile(kInputFile);
  run.files.openInput(Text("IN.BAS"), kInputFile);
  checkReferences(run);
  run.files.closeFile(kInputFile);
}

TEST(CheckReferences, ReportsEveryUndefinedNumberAndMarksTheLinesNamed) {
  testing::MemoryRunState state;
  checkInput(state, "10 GOSUB 30: GOTO 99\r\n20 ON X GOTO 10,098\r\n30 RETURN: DATA GOTO 97\r\n");
  const RunState& run = state.run;
  EXPECT_EQ(run.referenceErrors, 2);
  // Marked: line 10 (named by line 20) and line 30; line 20 is named by nothing.
  EXPECT_EQ(run.labelOf[0], -1);
  EXPECT_EQ(run.labelOf[1], 0);
  EXPECT_EQ(run.labelOf[2], -1);
  // Each report names the digits as written and the keyword, then shows the line as checked.
  const std::string& shown = state.transcript;
  size_t first = shown.find("Undefined line number (99) in goto:\n10 gosub 30: goto 99\n");
  size_t second = shown.find("Undefined line number (098) in goto:\n20 on x goto 10,098\n");
  EXPECT_NE(first, std::string::npos) << shown;
  EXPECT_NE(second, std::string::npos) << shown;
  EXPECT_LT(first, second) << "in line order";
  EXPECT_EQ(shown.find("(97)"), std::string::npos) << "what stands behind DATA names no line";
}

TEST(CheckReferences, ADefinedNumberIsReportedNowhereAndKept) {
  testing::MemoryRunState state;
  checkInput(state, "10 IF A THEN 20 ELSE 10\r\n20 RESTORE 10: RESUME 20\r\n");
  EXPECT_EQ(state.run.referenceErrors, 0);
  EXPECT_EQ(state.transcript.find("Undefined"), std::string::npos) << state.transcript;
  EXPECT_EQ(state.run.keptReferences.size(), 4u);
}

// Pass 2 keeps each line's references so that Pass 3 need not sweep the line again. Here what
// it keeps is compared with the sweep Pass 3 made before, on Pass 3's own analysis copy of each
// line, for the corpus, the fuzz findings and the hostile benchmark file.

// One reference: its line, its position in the source line, its keyword and digits.
struct Seen {
  int line;
  size_t at;
  std::string keyword, digits;
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "line " << s.line << " at " << s.at << ": " << s.keyword << " " << s.digits;
}

// What Pass 3 rewrites of a file, as Pass 2 kept it and as the old sweep finds it, in the
// order Pass 3 takes them (text order).
struct Found {
  std::vector<Seen> kept, swept;
};

Found referencesOf(const std::string& bytes) {
  testing::MemoryRunState state;
  RunState& run = state.run;
  state.fs.files["IN.BAS"] = bytes;
  Found found;
  try {
    run.files.openInput(Text("IN.BAS"), kInputFile);
    scanLineNumbers(run);
    run.files.closeFile(kInputFile);
    run.files.openInput(Text("IN.BAS"), kInputFile);
    checkReferences(run);
    run.files.closeFile(kInputFile);
  } catch (const Failure&) {
    return found;  // a line too long: no pass gets to its references
  } catch (const ProgramEnd&) {
    return found;  // too many lines
  }
  run.files.openInput(Text("IN.BAS"), kInputFile);
  Text raw;
  for (int i = 0; i <= run.lastLineIndex; ++i) {
    run.files.readLine(kInputFile, raw);
    PreparedLine line = testing::prepareLine(raw);
    std::vector<Seen> swept;
    Text scan(line.scan());
    testing::referenceScan(scan, [&](std::string_view keyword, std::string_view digits) {
      // Pass 3 only runs when every reference names a line; the others are not kept.
      if (findLineIndex(run, lineNumberOf(digits))) {
        auto at = static_cast<size_t>(digits.data() - scan.data());
        swept.push_back({i, line.codeStart + at, Text(keyword), Text(digits)});
      }
      return std::optional<Text>();
    });
    std::sort(swept.begin(), swept.end(), [](const Seen& a, const Seen& b) { return a.at < b.at; });
    found.swept.insert(found.swept.end(), swept.begin(), swept.end());
    for (uint32_t r = run.firstKeptReference[static_cast<size_t>(i)];
         r < run.firstKeptReference[static_cast<size_t>(i) + 1]; ++r) {
      const KeptReference& k = run.keptReferences[r];
      // Where Pass 3 finds it, in the code its DATA statements are cut out of.
      size_t at = codePlaceOf(line, k.start - line.codeStart);
      if (at >= line.length) continue;  // in the tail
      std::string digits = raw.substr(k.start, k.length);
      EXPECT_EQ(k.line(), findLineIndex(run, lineNumberOf(digits)).value_or(-1)) << digits;
      found.kept.push_back({i, line.codeStart + at, Text(kReferenceKeywords[k.keyword()]), digits});
    }
  }
  return found;
}

// Compares both ways on every file of dir with the extension (any when empty); how many.
int compareEveryFile(const fs::path& dir, const std::string& extension) {
  int compared = 0;
  if (!fs::is_directory(dir)) return 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file() || (!extension.empty() && entry.path().extension() != extension))
      continue;
    Found found = referencesOf(testing::slurp(entry.path()));
    EXPECT_EQ(found.kept, found.swept) << entry.path();
    ++compared;
  }
  return compared;
}

TEST(KeptReferences, AreWhatTheSweepOfPass3Finds) {
  const Found found = referencesOf(
      "10 GOTO 20: GOSUB 30,40 ' GOTO 10\r\n20 IF A THEN 10 ELSE 30: REM GOTO 40\r\n"
      "30 PRINT \"GOTO 10\": ON X GOTO 10,20:DATA 1\r\n40 GOTO 99: RETURN 10\r\n"
      "50 DATA 1,\"a:b\": GOTO 10: DATA 2: RUN 20: TRUN1=2: PREMIUM=1: GOSUB 40\r\n");
  EXPECT_EQ(found.kept, found.swept);
  EXPECT_EQ(found.kept.size(), 11u);
}

TEST(KeptReferences, AreWhatTheSweepOfPass3FindsOnTheCorpusAndTheFuzzFindings) {
  EXPECT_GT(compareEveryFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz" / "regressions", ""), 0);
  EXPECT_GT(compareEveryFile(fs::path(TOLVANE_SOURCE_DIR) / "fuzz" / "seeds", ""), 0);
  EXPECT_GT(compareEveryFile(testing::corpusDirectory(), ".BAS"), 0);
}

TEST(KeptReferences, AreWhatTheSweepOfPass3FindsOnTheBenchmarkInputs) {
  fs::path dir = fs::temp_directory_path() / ("tolvane-kept-" + std::to_string(getpid()));
  std::string command = "python3 '" + std::string(TOLVANE_SOURCE_DIR) + "/bench/generate.py' '" +
                        dir.string() + "' '" + testing::corpusDirectory().string() +
                        "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    fs::remove_all(dir);
    GTEST_SKIP() << "bench/generate.py did not run: python3 is missing or failed";
  }
  EXPECT_EQ(compareEveryFile(dir, ".BAS"), 4);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tolvane
