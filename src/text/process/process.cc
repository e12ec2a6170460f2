#include "text/process/process.h"

namespace tolvane {

Text commandTail(int argc, const char* const* argv) {
  Text line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  // The command line of old ended at its CR.
  if (size_t cr = line.find('\r'); cr != Text::npos) line.resize(cr);
  size_t start = line.find_first_not_of(' ');
  Text tail = start == Text::npos ? Text() : line.substr(start);
  for (char& c : tail) c = upperAscii(c);
  requireTextLength(static_cast<long long>(tail.size()));
  return tail;
}

}  // namespace tolvane
