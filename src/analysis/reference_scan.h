#pragma once

#include <array>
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
/// keyword by keyword over its check text (folded, literals as "<>", TABs as blanks), each
/// keyword's search going on behind its list, finds in its code, outside the items of its DATA
/// statements and before its remark; at their places in the line. "run" right behind a letter
/// stands inside a name.
void findReferences(std::string_view line, std::vector<Reference>& found);

/// Per keyword, whether its number becomes a statement of its own ("then", "else"): a table,
/// since Pass 3 asks it for every reference.
inline constexpr auto kStandsForGoto = [] {
  std::array<bool, std::size(kReferenceKeywords)> standsAlone{};
  for (size_t k = 0; k < standsAlone.size(); ++k)
    standsAlone[k] = kReferenceKeywords[k] == "then" || kReferenceKeywords[k] == "else";
  return standsAlone;
}();

}  // namespace tolvane
