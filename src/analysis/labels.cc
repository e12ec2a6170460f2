#include "analysis/labels.h"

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
  Text digits = "00000" + numberText(n).substr(1);
  return "L" + rightText(digits, run.labelDigits);
}

}  // namespace tolvane
