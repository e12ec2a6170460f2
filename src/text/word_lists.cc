/*
 * Serves the word lists as one run of items with a shared read position: restoreData sets it to
 * the start of a list, readData gives the item there and steps on.
 */
#include "text/word_lists.h"

#include <array>
#include <span>
#include <vector>

namespace tolvane {

namespace {

// The order must match the values of WordList, which restoreData uses as the index into starts.
constexpr std::array<std::span<const std::string_view>, 3> kLists = {kReferenceKeywords,
                                                                     kBlockOpeners, kBlockClosers};

// The lists one after the other, each closed by "*", as they are read.
struct StoredItems {
  std::vector<Text> items;
  std::array<size_t, kLists.size()> starts{};

  StoredItems() {
    for (size_t list = 0; list < kLists.size(); ++list) {
      starts[list] = items.size();
      for (std::string_view word : kLists[list]) items.emplace_back(word);
      items.emplace_back("*");
    }
  }
};

const StoredItems& stored() {
  static const StoredItems items;
  return items;
}

size_t readPosition = 0;

}  // namespace

void restoreData(WordList list) { readPosition = stored().starts[static_cast<size_t>(list)]; }

const Text& readData() {
  const std::vector<Text>& items = stored().items;
  // Reading on past a "*" leads into the next list; only behind the last one does it fail.
  if (readPosition >= items.size()) throw Failure(kOutOfData);
  return items[readPosition++];
}

}  // namespace tolvane
