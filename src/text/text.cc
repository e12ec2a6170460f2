/*
 * Checks text lengths against the limit and spells numbers backwards into a caller's buffer.
 */
#include "text/text.h"

namespace tolvane {

void requireTextLength(long long n) {
  if (n > kMaxTextLength) throw Failure(kStringTooLong);
}

char* spellNumber(long long i, char* end) {
  // Negated as unsigned, since the lowest long long has no positive counterpart.
  unsigned long long magnitude =
      i < 0 ? 0ULL - static_cast<unsigned long long>(i) : static_cast<unsigned long long>(i);
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--end = i < 0 ? '-' : ' ';
  return end;
}

}  // namespace tolvane
