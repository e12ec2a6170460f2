#pragma once

#include <array>

#include "text/text.h"

namespace tolvane {

namespace detail {

inline constexpr char kCapitals[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x9A\x90\x8E\x8F\x80\x92\x99\xA5";
inline constexpr char kSmallLetters[] =
    "abcdefghijklmnopqrstuvwxyz\x81\x82\x84\x86\x87\x91\x94\xA4";
static_assert(sizeof(kCapitals) == 35 && sizeof(kSmallLetters) == 35);

// Byte-indexed form of the two 34-byte tables.
constexpr std::array<unsigned char, 256> makeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
  for (size_t k = 0; k < 34; ++k)
    table[static_cast<unsigned char>(kCapitals[k])] = static_cast<unsigned char>(kSmallLetters[k]);
  return table;
}

inline constexpr std::array<unsigned char, 256> kFold = makeFoldTable();

}  // namespace detail

/// c with a capital folded to its small letter; inline, for loops that fold while they copy.
inline char foldedByte(char c) {
  return static_cast<char>(detail::kFold[static_cast<unsigned char>(c)]);
}
/// Copies n bytes from from to to, every capital folded and every TAB made a blank: the form in
/// which the passes search code.
void copyFoldedWithBlanks(const char* from, size_t n, char* to);
/// The same into two destinations at once.
void copyFoldedWithBlanks(const char* from, size_t n, char* to, char* alsoTo);

}  // namespace tolvane
