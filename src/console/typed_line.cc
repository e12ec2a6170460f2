#include "console/typed_line.h"

#include <optional>

#include "console/answer.h"
#include "process/error_reasons.h"

namespace tolvane {

namespace {

std::optional<Text> readLineOfInput(KeyInput& keys) {
  Text line;
  for (;;) {
    auto b = keys.next(-1);
    if (!b) {
      if (line.empty()) return std::nullopt;
      break;
    }
    if (*b == '\n') break;
    line.push_back(static_cast<char>(*b));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<size_t>(kMaxAnswerLength)) line.resize(kMaxAnswerLength);
  return line;
}

// A TAB shows as the editor's blanks up to the next eighth position of the answer.
void showLine(Screen& screen, const Text& line) {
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

}  // namespace

Failure missingAnswer(const KeyInput& keys) {
  if (int error = keys.readError())
    return Failure(kPathFileAccessError, "reading standard input: " + errorReason(error));
  return Failure(kInputPastEndOfFile, "the input ended at a prompt");
}

Text typeLineOfInput(KeyInput& keys, Screen& screen) {
  std::optional<Text> line = readLineOfInput(keys);
  if (!line) {
    screen.endRow();
    throw missingAnswer(keys);
  }
  showLine(screen, *line);
  screen.endRow();
  return *line;
}

}  // namespace tolvane
