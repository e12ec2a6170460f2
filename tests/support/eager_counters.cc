/*
 * Draws a labelled counter or a bare number straight to the screen, moving to the column first
 * because printing starts there.
 */
#include "support/eager_counters.h"

namespace tolvane::testing {

void drawCounterAtOnce(Screen& screen, int column, std::string_view label,
                       std::string_view digits) {
  screen.moveToColumn(column);
  screen.printText(label);
  screen.printText(digits);
}

void drawCountAtOnce(Screen& screen, int column, long long value) {
  screen.moveToColumn(column);
  screen.printNumber(value);
}

}  // namespace tolvane::testing
