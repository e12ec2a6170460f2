#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "analysis/label_form.h"
#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// A label's name, held without an allocation.
class LabelName {
 public:
  /// The most bytes a name holds: the letter, the padding and any number's sign and digits.
  static constexpr size_t kLongest = labelNameLength(kLabelPadding) + kNumberRoom;

  /// "L" and n zero-padded to digits digits (the last digits of n when it has more).
  LabelName(int n, int digits) {
    if (n < 0 || digits < 0 || digits > kLabelPadding) {
      spellAnyway(n, digits);
      return;
    }
    // Every label of a run: spelt straight, digit by digit from the back.
    start_ = bytes_.size() - labelNameLength(digits);
    bytes_[start_] = kLabelLetter;
    auto rest = static_cast<unsigned>(n);
    for (size_t p = bytes_.size() - 1; p > start_; --p, rest /= 10)
      bytes_[p] = static_cast<char>('0' + rest % 10);
  }
  std::string_view view() const { return {bytes_.data() + start_, bytes_.size() - start_}; }

 private:
  void spellAnyway(int n, int digits);

  std::array<char, kLongest> bytes_;
  size_t start_;
};

/// Numbers the marked lines 1, 2, 3 in file order, sets the label width and spells the labels.
void numberLabels(RunState& run);
/// Spells every label number below nextLabelNumber once, at the label width (as the numbering
/// sets it: no wider than the most labels a run can have need).
void spellLabels(RunState& run);
/// The name of label number n at the run's label width.
inline LabelName labelName(const RunState& run, int n) { return LabelName(n, run.labelDigits); }
/// The names the numbering spelt, held for the references of a line: each behind "goto ", with
/// room behind for a copy of a block from either.
struct SpeltLabels {
  explicit SpeltLabels(const RunState& run)
      : names(run.labelNames.data()),
        withGotoLength(kGotoWord.size() + labelNameLength(run.labelDigits)) {}
  /// "goto " and the name of label n, one the numbering spelt: every line a reference names has
  /// one.
  const char* withGoto(int n) const { return names[static_cast<size_t>(n)].data(); }

  const SpeltLabel* names;
  size_t withGotoLength;
};
/// The name of label n, taken from those the numbering spelt when it is there, else made in room.
inline std::string_view labelName(const RunState& run, int n, std::optional<LabelName>& room) {
  if (n > 0 && static_cast<size_t>(n) < run.labelNames.size())
    return {SpeltLabels(run).withGoto(n) + kGotoWord.size(), labelNameLength(run.labelDigits)};
  return room.emplace(n, run.labelDigits).view();
}

}  // namespace tolvane
