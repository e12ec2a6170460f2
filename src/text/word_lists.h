#pragma once

#include <string_view>

namespace tolvane {

/// The words a line number may follow as a reference.
inline constexpr std::string_view kReferenceKeywords[] = {"goto",   "gosub", "restore", "resume",
                                                          "return", "then",  "else",    "run"};
/// The words that open a block, one indentation step deeper behind them.
inline constexpr std::string_view kBlockOpeners[] = {
    "for", "if", "elseif", "else", "while", "do", "def fn~", "def type", "function", "sub"};
/// The words that close a block.
inline constexpr std::string_view kBlockClosers[] = {
    "next", "end if",  "elseif",   "else",         "wend",
    "loop", "end def", "end type", "end function", "end sub"};

}  // namespace tolvane
