#include "text/text.h"

namespace tolvane {

void requireTextLength(long long n) {
  if (n > kMaxTextLength) throw Failure(kStringTooLong);
}

Text numberText(long long i) {
  unsigned long long magnitude =
      i < 0 ? 0ULL - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i);
  Text digits = std::to_string(magnitude);
  return (i < 0 ? "-" : " ") + digits;
}

}  // namespace tolvane
