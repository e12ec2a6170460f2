#pragma once

#include <cstdint>

namespace tolvane {

/// How a keyword token sits among its neighbours when a stored line is listed.
enum class TokenKind : unsigned char {
  kWord,      // a blank ahead of it behind a letter or digit, and behind it before a word
  kPrefix,    // the blank ahead only: FN, USR, TAB(, SPC(, whose argument follows at once
  kOperator,  // no blanks: the symbols
  kRemark,    // REM: the rest of the line is text
  kQuote,     // ': the same, spelt short
  kData,      // DATA: text up to a colon outside quotes
  kElse,      // ELSE, stored behind a colon that LIST does not show
  kWhile,     // WHILE, stored with a '+' token behind it that LIST does not show
};

/// A keyword token of a stored program: its code (one byte 128 to 244, or 253, 254 or 255 and a
/// second byte, as prefix * 256 + second), its spelling and its kind.
struct StoredToken {
  uint16_t code;
  const char* spelling;
  TokenKind kind;
};

/// The token of code, or null for a code that stands for no keyword.
const StoredToken* findStoredToken(uint16_t code);

/// The first bytes of a two-byte token.
inline constexpr unsigned char kTokenPrefixes[] = {0xFD, 0xFE, 0xFF};

}  // namespace tolvane
