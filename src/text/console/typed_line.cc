#include "text/console/typed_line.h"

#include "text/console/answer.h"

namespace tolvane {

Text readTypedLine(KeyInput& keys) {
  Text line;
  for (;;) {
    auto b = keys.next(-1);
    if (!b || *b == '\n') break;
    line.push_back(static_cast<char>(*b));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<size_t>(kMaxAnswerLength)) line.resize(kMaxAnswerLength);
  return line;
}

void showTypedLine(Screen& screen, const Text& line) {
  size_t shown = 0;
  for (char c : line) {
    if (c != '\t') {
      screen.writeGlyph(static_cast<unsigned char>(c));
      ++shown;
      continue;
    }
    do screen.writeGlyph(' ');
    while (++shown % 8 != 0);
  }
}

}  // namespace tolvane
