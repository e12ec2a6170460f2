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
  PreparedLine line;
  prepareLine(rawLine, line);
  return line;
}

void prepareLine(const Text& rawLine, PreparedLine& line) {
  size_t start = 0;
  while (start < rawLine.size() &&
         (rawLine[start] == ' ' || rawLine[start] == '\t' ||
          (rawLine[start] >= '0' && rawLine[start] <= '9')))
    ++start;
  const char* raw = rawLine.data() + start;
  const size_t n = rawLine.size() - start;

  // One sweep makes both copies: tabs become blanks; a literal (both quotes, or to the end when
  // unclosed) is kept as written in the code and masked in the scan copy; everything else is
  // folded in both.
  Text& code = line.codeText;
  Text& scan = line.scanText;
  code.resize(n);
  scan.resize(n);
  bool inside = false;
  for (size_t i = 0; i < n; ++i) {
    char c = raw[i] == '\t' ? ' ' : raw[i];
    if (c == '"') inside = !inside;
    if (inside || c == '"') {
      code[i] = c;
      scan[i] = static_cast<char>(kMaskByte);
    } else {
      code[i] = scan[i] = foldedByte(c);
    }
  }

  // The tail keeps the source's own case.
  size_t tail = std::min({scan.find("data"), scan.find("rem"), scan.find('\'')});
  line.tailText.clear();
  if (tail != Text::npos) {
    line.tailText.assign(raw + tail, n - tail);
    std::replace(line.tailText.begin(), line.tailText.end(), '\t', ' ');
    code.resize(tail);
    scan.resize(tail);
  }

  size_t keep = scan.size();
  while (keep > 0 && (scan[keep - 1] == ':' || scan[keep - 1] == ' ')) --keep;
  scan.resize(keep);
  code.resize(keep);
  checkAligned(code, scan);
}

}  // namespace tolvane
