#include "support/line_reading.h"

#include "text/failure.h"

namespace tolvane::testing {

Text readLine(LineFiles& files, int n) {
  Text line;
  files.readLine(n, line);
  return line;
}

bool isOpen(LineFiles& files, int n) {
  try {
    files.atEnd(n);  // an output file fails as "Bad file mode", a free number otherwise
    return true;
  } catch (const Failure& failure) {
    return failure.kind() != kBadFileNameOrNumber;
  }
}

}  // namespace tolvane::testing
