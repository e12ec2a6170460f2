#include "analysis/reference_scan.h"

#include "text/word_lists.h"

namespace tolvane {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One keyword's walk. Replacements only ever happen behind the scan position, so the scan reads
// the text as it was and the new text is assembled piece by piece.
void scanKeyword(Text& text, const Text& keyword, const ReferenceHandler& handler, Text* twin) {
  const size_t n = text.size();
  auto at = [&](size_t p) { return p < n ? text[p] : '\0'; };  // 0-based; past the end is no match
  size_t found = text.find(keyword);
  if (found == Text::npos) return;

  Text rebuilt, rebuiltTwin;
  size_t copied = 0;   // bytes of text already moved into rebuilt
  long long shift = 0;  // how far positions of the new text lie behind those of the old
  bool changed = false;

  size_t p = found;
  while (true) {
    p += keyword.size();
    while (at(p) == ' ') ++p;
    for (;;) {
      size_t s = p;
      while (p < n && isDigit(text[p])) ++p;
      if (p > s && !(p - s == 1 && text[s] == '0')) {
        Text digits = text.substr(s, p - s);
        int start = static_cast<int>(static_cast<long long>(s) + 1 + shift);
        if (std::optional<Text> r = handler(keyword, start, digits)) {
          if (!changed) {
            rebuilt.reserve(n + 64);
            if (twin) rebuiltTwin.reserve(n + 64);
            changed = true;
          }
          rebuilt.append(text, copied, s - copied);
          rebuilt += *r;
          if (twin) {
            rebuiltTwin.append(*twin, copied, s - copied);
            rebuiltTwin += *r;
          }
          requireTextLength(static_cast<long long>(rebuilt.size() + (n - p)));
          copied = p;
          shift += static_cast<long long>(r->size()) - static_cast<long long>(p - s);
        }
      }
      while (at(p) == ' ') ++p;
      if (at(p) != ',') break;
      ++p;
      while (at(p) == ' ') ++p;
    }
    if (p >= n) break;
    p = text.find(keyword, p);
    if (p == Text::npos) break;
  }
  if (!changed) return;
  rebuilt.append(text, copied, Text::npos);
  text = std::move(rebuilt);
  if (twin) {
    rebuiltTwin.append(*twin, copied, Text::npos);
    *twin = std::move(rebuiltTwin);
  }
}

}  // namespace

void referenceScan(Text& text, const ReferenceHandler& handler, Text* twin) {
  restoreData(WordList::kReferenceKeywords);
  for (const Text* k = &readData(); *k != "*"; k = &readData()) scanKeyword(text, *k, handler, twin);
}

}  // namespace tolvane
