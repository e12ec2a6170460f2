/*
 * Reads the word lists through one read position that restoreData sets and readData advances, so
 * each test places it before reading.
 */
#include "text/word_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolvane {
namespace {

std::vector<Text> walk(WordList list) {
  // The loop also consumes the "*", which is left out of items but leaves the position on whatever
  // follows the list.
  restoreData(list);
  std::vector<Text> items;
  for (Text item = readData(); item != "*"; item = readData()) items.push_back(item);
  return items;
}

TEST(WordLists, EachListEndsWithAStarAndLeadsIntoTheNext) {
  EXPECT_EQ(walk(WordList::kReferenceKeywords),
            (std::vector<Text>{"goto", "gosub", "restore", "resume", "return", "then", "else"}));
  EXPECT_EQ(walk(WordList::kBlockOpeners).front(), "for");
  EXPECT_EQ(walk(WordList::kBlockClosers).front(), "next");
  // Behind a list's "*" comes the first item of the next one.
  walk(WordList::kReferenceKeywords);
  EXPECT_EQ(readData(), "for");
  // Without an argument the position returns to the first list.
  restoreData();
  EXPECT_EQ(readData(), "goto");
}

TEST(WordLists, ReadingPastTheLastListFails) {
  // This passes the final "*", so the next read has no item left.
  walk(WordList::kBlockClosers);
  EXPECT_THROW(readData(), Failure);
}

}  // namespace
}  // namespace tolvane
