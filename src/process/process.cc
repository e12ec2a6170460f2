#include "process/process.h"

namespace tolvane {

namespace {

// The arguments joined by single blanks, cut at a CR; breaks gets the places of the joining
// blanks.
Text joinedArguments(int argc, const char* const* argv, std::vector<size_t>& breaks) {
  Text line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) {
      breaks.push_back(line.size());
      line += ' ';
    }
    line += argv[i];
  }
  // The command line of old ended at its CR.
  if (size_t cr = line.find('\r'); cr != Text::npos) line.resize(cr);
  return line;
}

size_t tailStart(const Text& line) {
  size_t start = line.find_first_not_of(' ');
  return start == Text::npos ? line.size() : start;
}

}  // namespace

Text typedCommandTail(int argc, const char* const* argv) {
  std::vector<size_t> breaks;
  Text line = joinedArguments(argc, argv, breaks);
  Text tail = line.substr(tailStart(line));
  requireTextLength(static_cast<long long>(tail.size()));
  return tail;
}

std::vector<size_t> argumentBreaks(int argc, const char* const* argv) {
  std::vector<size_t> joins;
  Text line = joinedArguments(argc, argv, joins);
  size_t start = tailStart(line);
  std::vector<size_t> breaks;
  for (size_t at : joins)
    if (at >= start && at < line.size()) breaks.push_back(at - start);
  return breaks;
}

Text commandTail(int argc, const char* const* argv) {
  Text tail = typedCommandTail(argc, argv);
  for (char& c : tail) c = upperAscii(c);
  return tail;
}

}  // namespace tolvane
