#include "rewrite/line_preparation.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "text/case_folding.h"

namespace tolvane {

void checkAligned([[maybe_unused]] const Text& codeText, [[maybe_unused]] const Text& scanText) {
#ifdef TOLVANE_CHECKED
  if (codeText.size() != scanText.size()) {
    std::fprintf(stderr, "internal error: code and scan copies differ in length (%zu, %zu)\n",
                 codeText.size(), scanText.size());
    std::abort();
  }
#endif
}

PreparedLine prepareLine(const Text& rawLine) {
  size_t start = 0;
  while (start < rawLine.size() &&
         (rawLine[start] == ' ' || rawLine[start] == '\t' ||
          (rawLine[start] >= '0' && rawLine[start] <= '9')))
    ++start;
  PreparedLine line;
  line.codeText = rawLine.substr(start);
  std::replace(line.codeText.begin(), line.codeText.end(), '\t', ' ');
  line.scanText = line.codeText;

  Text& scan = line.scanText;
  for (size_t open = scan.find('"'); open != Text::npos; open = scan.find('"', open)) {
    size_t close = scan.find('"', open + 1);
    size_t end = close == Text::npos ? scan.size() : close + 1;
    std::fill(scan.begin() + static_cast<long>(open), scan.begin() + static_cast<long>(end),
              static_cast<char>(kMaskByte));
    open = end;
  }
  foldAllCapitals(scan);

  size_t tail = std::min({scan.find("data"), scan.find("rem"), scan.find('\'')});
  if (tail != Text::npos) {
    line.tailText = line.codeText.substr(tail);
    line.codeText.resize(tail);
    scan.resize(tail);
  }
  foldOutsideQuotes(line.codeText);

  size_t keep = scan.size();
  while (keep > 0 && (scan[keep - 1] == ':' || scan[keep - 1] == ' ')) --keep;
  scan.resize(keep);
  line.codeText.resize(keep);
  checkAligned(line.codeText, line.scanText);
  return line;
}

}  // namespace tolvane
