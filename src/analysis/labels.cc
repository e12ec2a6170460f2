#include "analysis/labels.h"

#include <algorithm>
#include <iterator>

namespace tolvane {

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
}

Text labelText(const RunState& run, int n) {
  // The digits behind five zeros, of which the last labelDigits are kept.
  char digits[5 + kNumberRoom] = {'0', '0', '0', '0', '0'};
  char* end = std::end(digits);
  char* sign = spellNumber(n, end);
  std::fill(digits, sign + 1, '0');  // the sign position of a label number is a blank
  size_t keep = std::min(static_cast<size_t>(run.labelDigits), static_cast<size_t>(end - digits));
  Text label(1, 'L');
  label.append(end - keep, keep);
  return label;
}

}  // namespace tolvane
