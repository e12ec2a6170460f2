#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "text/failure.h"

namespace tolvane {

/// A text: 0 to 32767 bytes of code page 437, copied on assignment.
using Text = std::string;

/// The largest number of bytes a text may hold.
inline constexpr int kMaxTextLength = 32767;
/// A position in a text, or a number of its bytes, as the tables that hold many keep them.
using TextPosition = uint16_t;
static_assert(kMaxTextLength <= std::numeric_limits<TextPosition>::max());

/// Room for the sign position and the digits of any number spellNumber takes.
inline constexpr size_t kNumberRoom = 21;
/// Writes the sign position (blank or "-") and the decimal digits of i so that they end just
/// before end, which has kNumberRoom bytes of room in front of it; gives where they start.
char* spellNumber(long long i, char* end);

/// Whether c is one of the decimal digits 0 to 9.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
/// Whether c is one of the capitals A to Z.
constexpr bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
/// Whether c is an ASCII letter, A to Z or a to z.
constexpr bool isLetter(char c) { return isCapital(c) || (c >= 'a' && c <= 'z'); }
/// c with a to z made capitals; every other byte as it is.
constexpr char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Fails unless a text of n bytes may exist.
void requireTextLength(long long n);

}  // namespace tolvane
