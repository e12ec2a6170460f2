#include "support/plain_forms.h"

#include <algorithm>
#include <vector>

#include "analysis/reference_check.h"
#include "rewrite/line_preparation.h"
#include "text/case_folding.h"
#include "text/string_literals.h"
#include "text/word_lists.h"

namespace tolvane::testing {

Text checkTextOf(std::string_view line) {
  Text text;
  tolvane::checkTextOf(line, text);
  return text;
}

PreparedLine prepareLine(std::string_view rawLine) {
  PreparedLine line;
  tolvane::prepareLine(rawLine, line);
  return line;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Edit {
  size_t start;
  size_t length;
  Text replacement;
};

}  // namespace

void referenceScan(Text& text, const ReferenceHandler& handler, Text* twin) {
  // Every keyword's occurrences are found in the text as it came in; a replacement stands only
  // where a digit run stood and holds no keyword, so all are put in at the end.
  const size_t n = text.size();
  auto at = [&text, n](size_t p) { return p < n ? text[p] : '\0'; };
  std::vector<Edit> edits;
  for (std::string_view keyword : kReferenceKeywords) {
    for (size_t found = text.find(keyword); found != Text::npos;) {
      // "run" right behind a letter stands inside a name.
      if (keyword == "run" && found > 0 && isLetter(text[found - 1])) {
        found = text.find(keyword, found + 1);
        continue;
      }
      size_t p = found + keyword.size();
      while (at(p) == ' ') ++p;
      for (;;) {
        size_t s = p;
        while (p < n && isDigit(text[p])) ++p;
        if (p > s && !(p - s == 1 && text[s] == '0')) {
          if (std::optional<Text> r = handler(keyword, std::string_view(text).substr(s, p - s)))
            edits.push_back({s, p - s, std::move(*r)});
        }
        while (at(p) == ' ') ++p;
        if (at(p) != ',') break;
        ++p;
        while (at(p) == ' ') ++p;
      }
      found = text.find(keyword, p);
    }
  }
  if (edits.empty()) return;
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.start < b.start; });
  auto rebuild = [&edits](Text& old) {
    Text out;
    size_t copied = 0;
    for (const Edit& e : edits) {
      out.append(old, copied, e.start - copied).append(e.replacement);
      copied = e.start + e.length;
    }
    out.append(old, copied, Text::npos);
    requireTextLength(static_cast<long long>(out.size()));
    old = std::move(out);
  };
  if (twin) rebuild(*twin);
  rebuild(text);
}

}  // namespace tolvane::testing
