#pragma once

#include "rewrite/line_preparation.h"

namespace tolvane::testing {

/// The analysis copy of a code part: every byte of its literals, quotes included, masked.
inline Text maskedCopy(const Text& code) {
  Text scan = code;
  bool inside = false;
  for (char& b : scan) {
    bool quote = b == '"';
    if (quote) inside = !inside;
    if (inside || quote) b = static_cast<char>(kMaskByte);
  }
  return scan;
}

}  // namespace tolvane::testing
