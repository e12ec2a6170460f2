#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// A label's name, held without an allocation.
class LabelName {
 public:
  /// "L" and n zero-padded to digits digits (the last digits of n when it has more).
  LabelName(int n, int digits) {
    if (n < 0 || digits < 0 || digits > 5) {
      spellAnyway(n, digits);
      return;
    }
    // Every label of a run: spelt straight, digit by digit from the back.
    start_ = bytes_.size() - static_cast<size_t>(digits) - 1;
    bytes_[start_] = 'L';
    auto rest = static_cast<unsigned>(n);
    for (size_t p = bytes_.size() - 1; p > start_; --p, rest /= 10)
      bytes_[p] = static_cast<char>('0' + rest % 10);
  }
  std::string_view view() const { return {bytes_.data() + start_, bytes_.size() - start_}; }

 private:
  void spellAnyway(int n, int digits);

  std::array<char, 6 + kNumberRoom> bytes_;
  size_t start_;
};

/// Numbers the marked lines 1, 2, 3 in file order and sets the label width.
void numberLabels(RunState& run);
/// The name of label number n at the run's label width.
inline LabelName labelName(const RunState& run, int n) { return LabelName(n, run.labelDigits); }
/// The same name, taken from those the numbering spelt when it is there, else made in room.
inline std::string_view labelName(const RunState& run, int n, std::optional<LabelName>& room) {
  if (n > 0 && static_cast<size_t>(n) < run.labelNames.size())
    return {run.labelNames[static_cast<size_t>(n)].data(),
            static_cast<size_t>(run.labelDigits) + 1};
  return room.emplace(n, run.labelDigits).view();
}

}  // namespace tolvane
