#pragma once

#include <string_view>

#include "console/screen.h"

namespace tolvane::testing {

/// A counter drawn the way the screen drew every counter before it kept them: at once.
void drawCounterAtOnce(Screen& screen, int column, std::string_view label, std::string_view digits);
/// A count drawn at once.
void drawCountAtOnce(Screen& screen, int column, long long value);

}  // namespace tolvane::testing
