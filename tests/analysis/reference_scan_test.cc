#include "analysis/reference_scan.h"

#include <gtest/gtest.h>

#include "analysis/reference_check.h"

namespace tolvane {
namespace {

std::string referencesIn(const std::string& sourceLine) {
  Text text = checkTextOf(sourceLine);
  std::string found;
  referenceScan(text, [&found](const Text& keyword, std::string_view digits) {
    if (!found.empty()) found += ", ";
    found += keyword + " " + Text(digits);
    return std::optional<Text>();
  });
  return found;
}

TEST(ReferenceScan, FindsReferencesKeywordByKeyword) {
  struct Case {
    const char* line;
    const char* references;
  };
  const Case cases[] = {
      {"10 GOTO 100", "goto 100"},
      {"20 ON X GOSUB 100, 200 ,300", "gosub 100, gosub 200, gosub 300"},
      {"30 IF A THEN 100 ELSE 200", "then 100, else 200"},
      {"40 GOSUB 500: GOTO 600", "goto 600, gosub 500"},
      {"50 ON ERROR GOTO 0", ""},
      {"60 RESUME NEXT", ""},
      {"70 RESTORE", ""},
      {"80 RETURN 100", "return 100"},
      {"90 GOTO 0100", "goto 0100"},
      {"100 PRINT \"GOTO 5\"", ""},
      {"110 READ A: DATA GOTO 5", ""},
      {"120 REM GOSUB 900", "gosub 900"},
      {"130 IF X THEN130", "then 130"},
      {"140 GOTOX", ""},
      {"150 GOTO\t150", "goto 150"},
      {"160 ON X GOTO 10,,30", "goto 10, goto 30"},
      {"170 GOTO 10 20", "goto 10"},
      {"180 GOTO 10GOTO 20", "goto 10, goto 20"},
      {"190 GOTO 00", "goto 00"},
      {"200 X = MYGOTO 5: PRINT \"A\" THEN 7", "goto 5, then 7"},
      {"210 PRINT \"open GOTO 5", ""},
      {"220 RESTORE 9: RESUME 8", "restore 9, resume 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(referencesIn(c.line), c.references) << c.line;
}

TEST(ReferenceScan, ReplacesInBothCopiesAndGoesOnBehindEachList) {
  // The twin holds literals where the scanned text holds mask bytes.
  Text code = "on x goto 100, 20 ,3: if a then 5 else 0: print \"x\": elselse 8: goto 4";
  Text scan = "on x goto 100, 20 ,3: if a then 5 else 0: print ~~~: elselse 8: goto 4";
  std::vector<std::string> seen;
  referenceScan(
      scan,
      [&seen](const Text& keyword, std::string_view digits) -> std::optional<Text> {
        seen.push_back(keyword + " " + Text(digits));
        Text label = "L" + std::string(digits.size() == 3 ? 1 : 4, '9');
        return keyword == "then" ? "goto " + label : label;
      },
      &code);
  EXPECT_EQ(scan,
            "on x goto L9, L9999 ,L9999: if a then goto L9999 else 0: print ~~~: elselse 8: "
            "goto L9999");
  EXPECT_EQ(code,
            "on x goto L9, L9999 ,L9999: if a then goto L9999 else 0: print \"x\": elselse 8: "
            "goto L9999");
  // The second "else" of elselse overlaps the first and is never found.
  EXPECT_EQ(seen, (std::vector<std::string>{"goto 100", "goto 20", "goto 3", "goto 4", "then 5"}));
}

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
      {"X = MYDATA: GOTO 10", "x = mydata"},
      {"\x8E\x99\x9A \xE2", "\x84\x94\x81 \xE2"},
  };
  for (const auto& c : cases) EXPECT_EQ(checkTextOf(c.line), c.checkText) << c.line;
}

}  // namespace
}  // namespace tolvane
