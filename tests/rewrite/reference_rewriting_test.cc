#include "rewrite/reference_rewriting.h"

#include <gtest/gtest.h>

#include "rewrite/line_preparation.h"
#include "rewrite/rewrite_fixture.h"

namespace tolvane {
namespace {

TEST(RewriteReferences, PutsLabelsInBothCopies) {
  testing::LabelledRun labelled({{100, 7}, {200, 8}, {300, 9}}, 2);
  struct Case {
    const char* before;
    const char* after;
  };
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
  };
  for (const auto& c : cases) {
    PreparedLine line = prepareLine(c.before);
    rewriteReferences(labelled.run, line.codeText, line.scanText);
    EXPECT_EQ(line.codeText, c.after) << c.before;
    ASSERT_EQ(line.scanText.size(), line.codeText.size()) << c.before;
  }
}

}  // namespace
}  // namespace tolvane
