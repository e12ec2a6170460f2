#pragma once

#include <array>
#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// A label's name, held without an allocation.
class LabelName {
 public:
  /// "L" and n zero-padded to digits digits (the last digits of n when it has more).
  LabelName(int n, int digits);
  std::string_view view() const { return {bytes_.data() + start_, bytes_.size() - start_}; }

 private:
  std::array<char, 6 + kNumberRoom> bytes_;
  size_t start_;
};

/// Numbers the marked lines 1, 2, 3 in file order and sets the label width.
void numberLabels(RunState& run);
/// The name of label number n at the run's label width.
inline LabelName labelName(const RunState& run, int n) { return LabelName(n, run.labelDigits); }

}  // namespace tolvane
