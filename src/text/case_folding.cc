#include "text/case_folding.h"

namespace tolvane {

Text toLowerOutsideQuotes(const Text& t) {
  Text result = t;
  foldOutsideQuotes(result);
  return result;
}

void foldOutsideQuotes(Text& t) {
  bool inside = false;
  for (char& c : t) {
    if (c == '"') {
      inside = !inside;
    } else if (!inside) {
      c = foldedByte(c);
    }
  }
}

void foldAllCapitals(Text& t) {
  for (char& c : t) c = foldedByte(c);
}

}  // namespace tolvane
