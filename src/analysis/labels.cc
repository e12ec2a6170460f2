#include "analysis/labels.h"

#include <algorithm>
#include <charconv>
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
  char digits[5 + 20] = {'0', '0', '0', '0', '0'};
  unsigned long long magnitude =
      n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  char* end = std::to_chars(digits + 5, std::end(digits), magnitude).ptr;
  size_t keep = std::min(static_cast<size_t>(run.labelDigits), static_cast<size_t>(end - digits));
  Text label(1, 'L');
  label.append(end - keep, keep);
  return label;
}

}  // namespace tolvane
