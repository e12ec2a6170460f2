#pragma once

#include <iterator>
#include <string_view>

#include "text/text.h"

namespace tolvane {

/// The words a line number may follow as a reference.
inline constexpr std::string_view kReferenceKeywords[] = {"goto",   "gosub", "restore", "resume",
                                                          "return", "then",  "else"};
/// The words that open a block, one indentation step deeper behind them.
inline constexpr std::string_view kBlockOpeners[] = {
    "for", "if", "elseif", "else", "while", "do", "def fn~", "def type", "function", "sub"};
/// The words that close a block.
inline constexpr std::string_view kBlockClosers[] = {
    "next", "end if",  "elseif",   "else",         "wend",
    "loop", "end def", "end type", "end function", "end sub"};

/// The three lists, in the order they are stored; each is read up to its closing "*".
enum class WordList { kReferenceKeywords, kBlockOpeners, kBlockClosers };

/// Puts the shared read position on the first item of a list.
void restoreData(WordList list = WordList::kReferenceKeywords);
/// The item at the read position; the position moves to the next item, past a list's "*" into
/// the next list.
const Text& readData();

}  // namespace tolvane
