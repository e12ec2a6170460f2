/*
 * Drives a BlockWriter with a clock that moves only when a test moves it, and collects the blocks
 * it hands to its callback. The tests check when bytes leave (a full block, a flush, or age) and
 * what still counts as waiting meanwhile. They share testNow, so each one resets it before
 * building its writer.
 */
#include "console/block_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane {
namespace {

using Clock = BlockWriter::Clock;
using std::chrono::milliseconds;

Clock::time_point testNow;
Clock::time_point now() { return testNow; }

struct Writes {
  std::vector<std::string> blocks;
  // The callback captures this, so a Writes must stay where it was built. blocks is declared first
  // and so exists before the writer that fills it.
  BlockWriter writer{[this](std::string_view b) { blocks.emplace_back(b); }, now};
};

TEST(BlockWriter, WritesWhenABlockFillsAndAtFlush) {
  testNow = Clock::time_point{};
  // Adding 4000 and then 200 bytes passes 4096, so one block of 4096 goes out at once and the
  // flush writes the 104 left over.
  const struct {
    std::vector<size_t> adds;         // the sizes of the bytes added, one after another
    std::vector<size_t> beforeFlush;  // the sizes of the writes made meanwhile
    std::vector<size_t> afterFlush;   // and of those once flushed
  } cases[] = {
      {{10, 20, 30}, {}, {60}},
      {{4096}, {}, {4096}},
      {{4000, 200}, {4096}, {4096, 104}},
      {{10000}, {4096, 4096}, {4096, 4096, 1808}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    Writes w;
    std::string added;
    for (size_t i = 0; i < c.adds.size(); ++i) {
      // Each add has a letter of its own, so bytes lost, doubled or swapped between adds show up
      // when the whole is compared below.
      std::string bytes(c.adds[i], static_cast<char>('a' + i));
      added += bytes;
      w.writer.add(bytes);
    }
    auto sizes = [&] {
      std::vector<size_t> s;
      for (const auto& b : w.blocks) s.push_back(b.size());
      return s;
    };
    EXPECT_EQ(sizes(), c.beforeFlush) << added.size();
    w.writer.flush();
    EXPECT_EQ(sizes(), c.afterFlush) << added.size();
    std::string written;
    for (const auto& b : w.blocks) written += b;
    EXPECT_EQ(written, added) << "every byte once, in order";
  }
}

TEST(BlockWriter, BytesWaitAtMostTheBlockTime) {
  testNow = Clock::time_point{};
  Writes w;
  w.writer.add("one\n");
  testNow += milliseconds(49);
  w.writer.add("two\n");
  w.writer.flushIfOld();
  EXPECT_TRUE(w.blocks.empty());
  // Now "one" is 50 ms old but "two" only 1 ms, so a time counted from the newest byte would fail
  // here.
  testNow += milliseconds(1);
  w.writer.flushIfOld();
  EXPECT_EQ(w.blocks, std::vector<std::string>{"one\ntwo\n"}) << "50 ms after the oldest byte";
  testNow += milliseconds(500);
  w.writer.add("three\n");
  EXPECT_EQ(w.blocks.size(), 1u) << "the time counts from the oldest byte waiting";
  testNow += milliseconds(50);
  w.writer.add("four\n");
  EXPECT_EQ(w.blocks.back(), "three\nfour\n") << "an add written when its block is old";
}

TEST(BlockWriter, WaitingLeavesOutABlockBeingWritten) {
  testNow = Clock::time_point{};
  std::string seenWhileWriting = "none";
  // The callback needs the very writer it is passed to, hence a pointer that is set before the
  // first add.
  BlockWriter* self = nullptr;
  BlockWriter writer([&](std::string_view) { seenWhileWriting = self->waiting(); }, now);
  self = &writer;
  writer.add("row\n");
  EXPECT_EQ(writer.waiting(), "row\n");
  writer.flush();
  EXPECT_EQ(seenWhileWriting, "");
  EXPECT_EQ(writer.waiting(), "");
}

}  // namespace
}  // namespace tolvane
