#pragma once

#include "text/text.h"

namespace tolvane {

/// The three fixed word lists, in the order they are stored.
enum class WordList { kReferenceKeywords, kBlockOpeners, kBlockClosers };

/// Puts the shared read position on the first item of a list.
void restoreData(WordList list = WordList::kReferenceKeywords);
/// The item at the read position; the position moves to the next item.
const Text& readData();

}  // namespace tolvane
