/*
 * Checks how numberLabels gives referenced lines their label numbers and how labelName spells
 * them. Numbering sets up a run state, marks lines with -1 in labelOf and runs the numbering in
 * its constructor, so a test reads finished results from run. The second test marks lines by hand
 * and numbers the same state again.
 */
#include "analysis/labels.h"

#include <gtest/gtest.h>

#include "support/memory_run_state.h"

namespace tolvane {
namespace {

struct Numbering : testing::MemoryRunState {
  /// Lines 0 to lines - 1, the first `marked` of them referenced.
  Numbering(int lines, int marked) {
    run.lastLineIndex = lines - 1;
    for (int i = 0; i < marked; ++i) run.labelOf[static_cast<size_t>(i)] = -1;
    numberLabels(run);
  }
};

TEST(NumberLabels, WidthFollowsTheNumberOfLabels) {
  struct Case {
    int labels;
    int digits;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {0, 1, "", ""},           {1, 1, "L1", "L1"},          {9, 1, "L1", "L9"},
      {10, 2, "L01", "L10"},    {99, 2, "L01", "L99"},       {100, 3, "L001", "L100"},
      {999, 3, "L001", "L999"}, {1000, 4, "L0001", "L1000"}, {8000, 4, "L0001", "L8000"}};
  for (const auto& c : cases) {
    Numbering n(8000, c.labels);
    // The next number is one past the last one given, so 10 labels leave 11.
    EXPECT_EQ(n.run.nextLabelNumber, c.labels + 1);
    EXPECT_EQ(n.run.labelDigits, c.digits) << c.labels;
    // Without labels there is no name to read, and labels - 1 would index before the start.
    if (c.labels == 0) continue;
    EXPECT_EQ(labelName(n.run, n.run.labelOf[0]).view(), c.first);
    // The names the numbering spelt once are the same names.
    for (int label = 1; label <= c.labels; ++label) {
      // An empty room afterwards shows that the stored spelling was used.
      std::optional<LabelName> room;
      ASSERT_EQ(labelName(n.run, label, room), labelName(n.run, label).view()) << label;
      ASSERT_FALSE(room) << "spelt again: " << label;
    }
    EXPECT_EQ(labelName(n.run, n.run.labelOf[static_cast<size_t>(c.labels - 1)]).view(), c.last);
  }
}

TEST(NumberLabels, FollowsFileOrderAndSkipsUnmarkedLines) {
  Numbering n(0, 0);
  n.run.lastLineIndex = 4;
  // Lines numbered 30, 10, 20 in that file order, all referenced, around two plain lines.
  n.run.labelOf = {};
  n.run.labelOf[0] = -1;
  n.run.labelOf[2] = -1;
  n.run.labelOf[3] = -1;
  numberLabels(n.run);
  EXPECT_EQ(n.run.labelOf[0], 1);
  EXPECT_EQ(n.run.labelOf[1], 0);
  EXPECT_EQ(n.run.labelOf[2], 2);
  EXPECT_EQ(n.run.labelOf[3], 3);
  EXPECT_EQ(n.run.labelOf[4], 0);
  // Padding follows labelDigits, even when set by hand.
  n.run.labelDigits = 3;
  EXPECT_EQ(labelName(n.run, 7).view(), "L007");
  EXPECT_EQ(labelName(n.run, 120).view(), "L120");
}

}  // namespace
}  // namespace tolvane
