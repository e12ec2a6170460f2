#include "analysis/reference_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/line_numbers.h"
#include "text/word_lists.h"

namespace tolvane {
namespace {

// The references of a source line as Pass 2 finds them, in the order it takes them: keyword by
// keyword, each keyword's in text order.
std::string referencesIn(const std::string& sourceLine) {
  std::vector<Reference> found;
  findReferences(sourceLine, found);
  // The sort has to be stable: equal keywords keep their text order, so gosub 100, 200, 300 stays
  // in that order.
  std::stable_sort(found.begin(), found.end(),
                   [](const Reference& a, const Reference& b) { return a.keyword < b.keyword; });
  std::string listed;
  for (const Reference& r : found) {
    if (!listed.empty()) listed += ", ";
    std::string digits = sourceLine.substr(r.start, r.length);
    listed += Text(kReferenceKeywords[r.keyword]) + " " + digits;
    EXPECT_EQ(r.number, lineNumberOf(digits)) << digits;  // summed by the sweep itself
  }
  return listed;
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
      {"120 REM GOSUB 900", ""},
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
      {"230 GOTO 65537, 99999999999999999999", "goto 65537, goto 99999999999999999999"},
      {"240 ON X GOTO 1,1234567 ,12345678, 0,9\"0\": GOTO 8",
       "goto 1, goto 1234567, goto 12345678, goto 9, goto 8"},
      {"250 ON X GOSUB 5,70000\"1,2\",3", "gosub 5, gosub 70000"},
      // A DATA statement ends at its first colon outside a literal; a remark at the line's end.
      {"260 READ A: DATA 5: GOTO 40", "goto 40"},
      {"270 DATA \"a:GOTO 1\",GOTO 2\"\": GOSUB 6: DATA 7: RETURN 8", "gosub 6, return 8"},
      {"280 DATA a'b: GOTO 9 ' GOTO 10", "goto 9"},
      {"290 X=1 ' GOTO 5", ""},
      {"300 GOTO 100REM GOTO 7", "goto 100"},
      {"310 GOTO 5 REMARK: GOTO 7", "goto 5"},
      {"320 data5: goto 6", "goto 6"},
      // Inside a name, "rem" and "data" begin nothing, and "run" is no keyword.
      {"330 PREMIUM=5: GOTO 11", "goto 11"},
      {"340 MYDATA=3: GOSUB 12", "gosub 12"},
      {"350 RUN 40: RUN: RUN \"FILE\": RUN0", "run 40"},
      {"360 IF A THEN RUN 7 ELSE TRUN1=2", "run 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(referencesIn(c.line), c.references) << c.line;
}

TEST(ReferenceScan, GivesReferencesInTextOrderAndGoesOnBehindEachList) {
  // Starts count from 0, so the first digits, behind "on x goto ", are at 10. The lone 0 behind
  // else is left out.
  const std::string scan =
      "on x goto 100, 20 ,3: if a then 5 else 0: print \"x\": elselse 8: goto 4 gosub 9";
  std::vector<Reference> found;
  findReferences(scan, found);
  std::vector<std::string> seen;
  for (const Reference& r : found)
    seen.push_back(std::to_string(r.start) + " " + Text(kReferenceKeywords[r.keyword]) + " " +
                   scan.substr(r.start, r.length));
  // The second "else" of elselse overlaps the first and is never found.
  EXPECT_EQ(seen, (std::vector<std::string>{"10 goto 100", "15 goto 20", "19 goto 3", "32 then 5",
                                            "69 goto 4", "77 gosub 9"}));
}

}  // namespace
}  // namespace tolvane
