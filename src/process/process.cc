#include "process/process.h"

namespace tolvane {

Text typedCommandTail(int argc, const char* const* argv) {
  Text line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  // The command line of old ended at its CR.
  if (size_t cr = line.find('\r'); cr != Text::npos) line.resize(cr);
  size_t start = line.find_first_not_of(' ');
  Text tail = start == Text::npos ? Text() : line.substr(start);
  requireTextLength(static_cast<long long>(tail.size()));
  return tail;
}

Text commandTail(int argc, const char* const* argv) {
  Text tail = typedCommandTail(argc, argv);
  for (char& c : tail) c = upperAscii(c);
  return tail;
}

}  // namespace tolvane
