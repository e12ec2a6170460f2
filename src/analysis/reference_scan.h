#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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
};

/// Appends the references of text (folded, literals masked) in the order they stand. They are
/// those a walk keyword by keyword, each keyword's search going on behind its list, finds.
void findReferences(std::string_view text, std::vector<Reference>& found);

/// True for the keywords whose number becomes a statement of its own ("then", "else").
bool standsForGoto(uint8_t keyword);

}  // namespace tolvane
