#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text/word_lists.h"

namespace tolvane {

/// A line-number reference: a digit run behind one of the reference keywords, alone or in a
/// list joined by commas.
struct Reference {
  /// 0-based position of the digit run.
  uint16_t start;
  /// Bytes of the digit run.
  uint16_t length;
  /// Its keyword's place in kReferenceKeywords.
  uint8_t keyword;
  /// The line-number word the digits name, as lineNumberOf gives it: summed as they are found.
  uint16_t number;
};

/// Appends the references of a source line as read, in the order they stand: those that a walk
/// keyword by keyword over its check text (folded, literals as "<>", TABs as blanks, cut behind
/// "data"), each keyword's search going on behind its list, finds; at their places in the line.
void findReferences(std::string_view line, std::vector<Reference>& found);

/// True for the keywords whose number becomes a statement of its own ("then", "else"); inline,
/// since Pass 3 asks it for every reference.
inline bool standsForGoto(uint8_t keyword) {
  std::string_view letters = kReferenceKeywords[keyword];
  return letters == "then" || letters == "else";
}

}  // namespace tolvane
