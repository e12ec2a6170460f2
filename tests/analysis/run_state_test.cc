/*
 * Checks the records kept between passes and the way a run is ended early. A KeptReference has to
 * give back the line and keyword it was built from, and KeptReferences has to hold many of them in
 * order while handing them out in contiguous parts. The last test ends a run with an output file
 * still open.
 */
#include "analysis/run_state.h"

#include <gtest/gtest.h>

#include <iterator>

#include "process/process.h"
#include "support/memory_run_state.h"
#include "text/word_lists.h"

namespace tolvane {
namespace {

TEST(KeptReference, GivesBackItsLineAndKeywordAtEveryEdge) {
  const auto lastKeyword = static_cast<uint8_t>(std::size(kReferenceKeywords) - 1);
  // The line count itself is tried too, one above the last index, to show that line and keyword do
  // not spill into each other.
  for (int line : {0, 1, kMaxSourceLines - 1, kMaxSourceLines}) {
    for (uint8_t keyword : {uint8_t{0}, lastKeyword}) {
      KeptReference r(32767, 65535, line, keyword);
      EXPECT_EQ(r.line(), line) << line << " " << int{keyword};
      EXPECT_EQ(r.keyword(), keyword) << line << " " << int{keyword};
      EXPECT_EQ(r.start, 32767);
      EXPECT_EQ(r.length, 65535);
    }
  }
}

TEST(KeptReferences, HoldEveryReferenceInOrderAndHandThemOutInPiecesThatStandTogether) {
  KeptReferences kept;
  const int count = 10000;  // several pieces
  for (int i = 0; i < count; ++i)
    kept.add(KeptReference(static_cast<uint16_t>(i), 1, i % kMaxSourceLines, 0));
  ASSERT_EQ(kept.size(), static_cast<size_t>(count));
  // Each start equals the position it was added at, so this proves the order.
  for (int i = 0; i < count; ++i) ASSERT_EQ(kept[static_cast<size_t>(i)].start, i);
  // Walked as Pass 3 walks them, from any start: each part lies together in memory and the parts
  // join without a gap or an overlap, never past the last one asked for.
  for (size_t first : {size_t{0}, size_t{1}, size_t{4095}, size_t{9999}}) {
    // The step is the size of the part received, so an empty part would loop forever; the
    // assertion below stops that.
    for (size_t at = first; at < kept.size();) {
      auto part = kept.together(at, kept.size());
      ASSERT_FALSE(part.empty()) << at;
      for (size_t i = 0; i < part.size(); ++i) ASSERT_EQ(&part[i], &kept[at + i]) << at + i;
      at += part.size();
    }
    // A part may be shorter than asked for when a piece ends, but not longer.
    EXPECT_LE(kept.together(first, first + 3).size(), 3u);
  }
  kept.clear();
  EXPECT_EQ(kept.size(), 0u);
  // After clear, adding begins at index 0 again.
  kept.add(KeptReference(7, 2, 1, 1));
  EXPECT_EQ(kept[0].start, 7);
}

TEST(EndProgram, DiscardsAnOpenOutputAndEndsWithItsStatus) {
  testing::MemoryRunState state;
  // The older content has to survive, since the output written before the stop is dropped.
  state.fs.files["OUT.BAS"] = "older output";
  state.run.files.openOutput(Text("OUT.BAS"), kOutputFile);
  state.run.files.writeLine(kOutputFile, "new");
  try {
    endProgram(state.run, kExitStopped);
    ADD_FAILURE() << "endProgram returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kExitStopped);
  }
  EXPECT_EQ(state.fs.files["OUT.BAS"], "older output");
}

}  // namespace
}  // namespace tolvane
