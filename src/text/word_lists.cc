#include "text/word_lists.h"

#include <array>

namespace tolvane {

namespace {

// The lists stand one after the other; each ends with "*".
const std::array<Text, 30> kItems = {
    // referenceKeywords
    "goto", "gosub", "restore", "resume", "return", "then", "else", "*",
    // blockOpeners
    "for", "if", "elseif", "else", "while", "do", "def fn~", "def type", "function", "sub", "*",
    // blockClosers
    "next", "end if", "elseif", "else", "wend", "loop", "end def", "end type", "end function",
    "end sub", "*"};

constexpr std::array<size_t, 3> kListStarts = {0, 8, 19};

size_t readPosition = 0;

}  // namespace

void restoreData(WordList list) { readPosition = kListStarts[static_cast<size_t>(list)]; }

const Text& readData() {
  if (readPosition >= kItems.size()) throw Failure(kOutOfData);
  return kItems[readPosition++];
}

}  // namespace tolvane
