#include "analysis/labels.h"

#include <algorithm>

#include "text/debug_check.h"

namespace tolvane {

void LabelName::spellAnyway(int n, int digits) {
  // The digits behind the padding zeros (the sign position of a label number is a zero too), of
  // which the last `digits` are kept.
  char* end = bytes_.data() + bytes_.size();
  char* sign = spellNumber(n, end);
  char* padding = sign - kLabelPadding;
  std::fill(padding, sign + 1, '0');
  auto keep = std::min(std::max(digits, 0), static_cast<int>(end - padding));
  start_ = bytes_.size() - labelNameLength(keep);
  bytes_[start_] = kLabelLetter;
}

void numberLabels(RunState& run) {
  run.nextLabelNumber = 1;
  for (int i = 0; i <= run.lastLineIndex; ++i) {
    auto& label = run.labelOf[static_cast<size_t>(i)];
    if (label != 0) label = static_cast<int16_t>(run.nextLabelNumber++);
  }
  run.labelDigits = 1;
  long long power = 10;
  while (run.nextLabelNumber > power) {
    ++run.labelDigits;
    power *= 10;
  }
  spellLabels(run);
}

void spellLabels(RunState& run) {
  // Both forms are copied as one block, the name's reaching behind it: the widest label of a
  // run, one for every line, fits in a block, and a block from the name's start in the table.
  constexpr int kWidest = [] {
    int digits = 1;
    for (int rest = kMaxSourceLines; rest >= 10; rest /= 10) ++digits;
    return digits;
  }();
  static_assert(kWidest <= kLabelPadding, "the widest label is spelt straight");
  static_assert(kGotoWord.size() + labelNameLength(kWidest) <= kBlockSize &&
                kGotoWord.size() + kBlockSize <= sizeof(SpeltLabel));
  TOLVANE_DEBUG_CHECK(run.labelDigits >= 1 && run.labelDigits <= kWidest);
  // Label 0 (no label) is spelt with zeros, and each next one counted up from the one before,
  // in place of a division per digit; the table is appended to, not filled first.
  SpeltLabel spelt{};
  kGotoWord.copy(spelt.data(), kGotoWord.size());
  LabelName zero(0, run.labelDigits);
  zero.view().copy(spelt.data() + kGotoWord.size(), zero.view().size());
  char* const last = spelt.data() + kGotoWord.size() + zero.view().size() - 1;
  run.labelNames.clear();
  run.labelNames.reserve(static_cast<size_t>(run.nextLabelNumber));
  run.labelNames.push_back(spelt);
  for (int n = 1; n < run.nextLabelNumber; ++n) {
    for (char* digit = last; ++*digit > '9'; --digit) *digit = '0';
    run.labelNames.push_back(spelt);
  }
}

}  // namespace tolvane
