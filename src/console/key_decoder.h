#pragma once

#include <optional>
#include <string>

#include "text/text.h"

namespace tolvane {

/// PC scan codes of the keys that have no character.
enum ScanCode : unsigned char {
  /// A typed character that code page 437 has no glyph for: a key with no use anywhere.
  kScanNoGlyph = 0,
  kScanF1 = 59,
  kScanHome = 71,
  kScanUp = 72,
  kScanPageUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPageDown = 81,
  kScanInsert = 82,
  kScanDelete = 83,
  kScanCtrlLeft = 115,
  kScanCtrlRight = 116,
  kScanCtrlEnd = 117,
  kScanCtrlHome = 119,
};

/// The two-byte key text of a key without a character: byte 0 and its scan code.
Text scanKey(ScanCode code);

/// Turns the bytes a terminal sends for keys (xterm and VT sequences, UTF-8) into PC key texts.
class KeyDecoder {
 public:
  /// Adds one byte read from the terminal.
  void feed(unsigned char b);
  /// The oldest whole key. With quiet (no byte came for a while) a sequence still unfinished is
  /// taken as far as it goes: a lone ESC is the Esc key.
  std::optional<Text> take(bool quiet);
  /// True when bytes wait for the rest of their sequence.
  bool pending() const { return !bytes_.empty(); }

 private:
  std::string bytes_;
};

}  // namespace tolvane
