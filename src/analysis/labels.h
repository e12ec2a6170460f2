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

/// What a reference whose number stands for a statement of its own puts before the label.
inline constexpr std::string_view kGotoWord = "goto ";

/// Numbers the marked lines 1, 2, 3 in file order, sets the label width and spells the labels.
void numberLabels(RunState& run);
/// Spells every label number below nextLabelNumber once, at the label width (as the numbering
/// sets it: no wider than the most labels a run can have need).
void spellLabels(RunState& run);
/// The name of label number n at the run's label width.
inline LabelName labelName(const RunState& run, int n) { return LabelName(n, run.labelDigits); }
/// The names the numbering spelt, held for the references of a line: each behind "goto ", with
/// room behind for a copy of 16 bytes from either.
struct SpeltLabels {
  explicit SpeltLabels(const RunState& run)
      : names(run.labelNames.data()),
        withGotoLength(kGotoWord.size() + static_cast<size_t>(run.labelDigits) + 1) {}
  /// "goto " and the name of label n, one the numbering spelt: every line a reference names has
  /// one.
  const char* withGoto(int n) const { return names[static_cast<size_t>(n)].data(); }

  const std::array<char, 24>* names;
  size_t withGotoLength;
};
/// The name of label n, taken from those the numbering spelt when it is there, else made in room.
inline std::string_view labelName(const RunState& run, int n, std::optional<LabelName>& room) {
  if (n > 0 && static_cast<size_t>(n) < run.labelNames.size())
    return {SpeltLabels(run).withGoto(n) + kGotoWord.size(),
            static_cast<size_t>(run.labelDigits) + 1};
  return room.emplace(n, run.labelDigits).view();
}

}  // namespace tolvane
