#include "rewrite/reference_rewriting.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "analysis/labels.h"
#include "analysis/reference_check.h"
#include "rewrite/if_expansion.h"
#include "rewrite/next_splitting.h"
#include "rewrite/rewrite_fixture.h"
#include "support/plain_forms.h"

namespace tolvane {
namespace {

struct Case {
  const char* before;
  const char* after;
};

// Each line rewritten as Pass 3 does once Pass 2 has kept its references, with the IF and NEXT
// edits of the line as prepared when asked for.
void expectRewrites(testing::LabelledRun& labelled, std::span<const Case> cases,
                    bool withStatementEdits) {
  RunState& run = labelled.run;
  const auto labels = run.labelOf;
  const LineEdits noEdits;
  for (const auto& c : cases) {
    // What Pass 2 keeps of the line, then the labels of the fixture again.
    run.lineIndex = 0;
    run.keptReferences.clear();
    checkLine(run, c.before);
    run.labelOf = labels;
    PreparedLine line = testing::prepareLine(c.before);
    LineScratch& scratch = run.scratch;
    if (withStatementEdits) {
      findIfEdits(line.scan(), scratch.ifEdits, ThenAtTheEnd::kOpensBlock);
      findNextEdits(line.scan(), scratch.ifEdits, scratch.statementEdits);
    }
    rewriteReferences(run, line, withStatementEdits ? scratch.statementEdits : noEdits);
    EXPECT_EQ(line.code(), c.after) << c.before;
    EXPECT_GE(line.scanRoom.size(), line.length + kReadableBehind) << c.before;
  }
}

TEST(RewriteReferences, PutsLabelsInBothCopies) {
  testing::LabelledRun labelled({{100, 7}, {200, 8}, {300, 9}}, 2);
  const Case cases[] = {
      {"goto 100", "goto L07"},
      {"if a then 100", "if a then goto L07"},
      {"if a then 100 else 200", "if a then goto L07 else goto L08"},
      {"if a then goto 100", "if a then goto L07"},
      {"on x gosub 100, 200 ,300", "on x gosub L07, L08 ,L09"},
      {"on x goto 100,,300", "on x goto L07,,L09"},
      {"restore 100", "restore L07"},
      {"return 200", "return L08"},
      {"goto 0100", "goto L07"},
      {"on error goto 0", "on error goto 0"},
      {"resume next", "resume next"},
      {"goto100", "gotoL07"},
      {"if a then100", "if a thengoto L07"},
      {"print \"goto 100\"", "print \"goto 100\""},
      {"", ""},
      {"print \"x\";: goto 300: print \"y\"", "print \"x\";: goto L09: print \"y\""},
      {"20 GOSUB 300: X=1 ' GOTO 100", "gosub L09: x=1"},
      {"30 GOTO 200: REM GOTO 100", "goto L08"},
  };
  expectRewrites(labelled, cases, false);
}

TEST(RewriteReferences, RebuildsLinesLongerThanTheirRoom) {
  // Many references, and a long stretch between two, on a line of some thousand bytes.
  testing::LabelledRun labelled({{100, 7}, {200, 8}, {300, 9}}, 2);
  std::string before = "on x goto 100", after = "on x goto L07";
  for (int i = 0; i < 300; ++i) before += ",200", after += ",L08";
  const std::string stretch = ": print \"" + std::string(40, '-') + "\": gosub ";
  before += stretch + "300", after += stretch + "L09";
  const Case cases[] = {{before.c_str(), after.c_str()}};
  expectRewrites(labelled, cases, false);
}

TEST(RewriteReferences, MakesTheIfAndNextEditsAmongTheLabels) {
  // The IF and NEXT edits are found in the line as prepared, before any label is put in.
  testing::LabelledRun labelled({{100, 7}, {200, 8}}, 2);
  const Case cases[] = {
      {"if a then 100 else 200", "if a then : goto L07 : else : goto L08: end if "},
      // The digits right behind THEN and ELSE follow the edits at their place.
      {"if a then100 else200", "if a then :goto L07 : else :goto L08: end if "},
      {"if(a)goto100:x", "if(a)then : gotoL07:x: end if "},
      {"if a then 100", "if a then : goto L07: end if "},
      {"next i,j: on k goto 100,200", "next i: next j: on k goto L07,L08"},
      {"if a then next i,j else 100", "if a then : next i: next j : else : goto L07: end if "},
      {"next i on k gosub 100,200", "next i on k gosub L07: next L08"},
      {"if a then b else if c then 200 else 100",
       "if a then : b : else : if c then : goto L08 : else : goto L07: end if : end if "},
  };
  expectRewrites(labelled, cases, true);
}

}  // namespace
}  // namespace tolvane
