#include "console/typed_line.h"

#include <optional>

#include "console/answer.h"
#include "process/error_reasons.h"
#include "text/cp437.h"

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
  return line;
}

// The line's bytes when it is UTF-8 and each of its characters outside ASCII is the glyph of a
// byte from 128 on (the glyphs of the bytes below act on the screen, as no typed key does).
std::optional<Text> glyphBytesOf(const Text& line) {
  Text bytes;
  bool other = false;
  for (size_t i = 0; i < line.size();) {
    auto b = static_cast<unsigned char>(line[i]);
    if (b < 0x80) {
      bytes.push_back(line[i++]);
      continue;
    }
    size_t length = utf8Length(b);
    auto glyph = byteOfGlyph(std::string_view(line).substr(i, length));
    if (!glyph || *glyph < 0x80) return std::nullopt;
    bytes.push_back(static_cast<char>(*glyph));
    i += length;
    other = true;
  }
  if (!other) return std::nullopt;
  return bytes;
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

Text typeLineOfInput(KeyInput& keys, Screen& screen, bool& inGlyphs) {
  std::optional<Text> line = readLineOfInput(keys);
  if (!line) {
    screen.endRow();
    throw missingAnswer(keys);
  }
  std::optional<Text> glyphs = glyphBytesOf(*line);
  inGlyphs = glyphs.has_value();
  if (inGlyphs) line = std::move(glyphs);
  if (line->size() > static_cast<size_t>(kMaxAnswerLength)) line->resize(kMaxAnswerLength);
  showLine(screen, *line);
  screen.endRow();
  return *line;
}

Text lineAsTyped(const Text& answer) {
  Text typed;
  for (char c : answer) {
    if (static_cast<unsigned char>(c) < 0x80)
      typed.push_back(c);
    else
      typed += glyphUtf8(static_cast<unsigned char>(c));
  }
  return typed;
}

}  // namespace tolvane
