#include "text/case_folding.h"

#include <array>

namespace tolvane {

namespace {

constexpr char kCapitals[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ\x9A\x90\x8E\x8F\x80\x92\x99\xA5";
constexpr char kSmallLetters[] =
    "abcdefghijklmnopqrstuvwxyz\x81\x82\x84\x86\x87\x91\x94\xA4";
static_assert(sizeof(kCapitals) == 35 && sizeof(kSmallLetters) == 35);

// Byte-indexed form of the two 34-byte tables.
constexpr std::array<unsigned char, 256> makeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int k = 0; k < 34; ++k)
    table[static_cast<unsigned char>(kCapitals[k])] = static_cast<unsigned char>(kSmallLetters[k]);
  return table;
}

constexpr std::array<unsigned char, 256> kFold = makeFoldTable();

}  // namespace

Text toLowerOutsideQuotes(const Text& t) {
  Text result = t;
  foldOutsideQuotes(result);
  return result;
}

void foldOutsideQuotes(Text& t) {
  bool inside = false;
  for (char& c : t) {
    if (c == '"') {
      inside = !inside;
    } else if (!inside) {
      c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    }
  }
}

void foldAllCapitals(Text& t) {
  for (char& c : t) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
}

}  // namespace tolvane
