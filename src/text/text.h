#pragma once

#include <cstdint>
#include <string>

#include "text/failure.h"

namespace tolvane {

/// A text: 0 to 32767 bytes of code page 437, copied on assignment.
using Text = std::string;

/// The largest number of bytes a text may hold.
inline constexpr int kMaxTextLength = 32767;

/// The number of bytes of t.
int textLength(const Text& t);
/// The first n bytes of t (all of t when n reaches its length).
Text leftText(const Text& t, int n);
/// The last n bytes of t (all of t when n reaches its length).
Text rightText(const Text& t, int n);
/// The bytes of t from position p (1-based) to the end.
Text midText(const Text& t, int p);
/// At most n bytes of t from position p on.
Text midText(const Text& t, int p, int n);
/// Overwrites bytes of v from position p with at most n bytes of r; v keeps its length.
void midAssign(Text& v, int p, int n, const Text& r);
/// Position of the first s in t at or after 1, or 0.
int instr(const Text& t, const Text& s);
/// Position of the first s in t at or after p, or 0.
int instr(int p, const Text& t, const Text& s);
/// Negative, zero or positive as a sorts before, with or after b (bytes unsigned).
int compareText(const Text& a, const Text& b);
/// a followed by b; a result past the largest text length fails.
Text concat(const Text& a, const Text& b);
/// The one-byte text of c.
Text charText(int c);
/// The value of the first byte of t.
int charCode(const Text& t);
/// n blanks.
Text spaces(int n);
/// n copies of the byte c.
Text repeatChar(int n, int c);
/// Sign position (blank or "-") followed by the decimal digits of i.
Text numberText(long long i);
/// The number a run of decimal digits spells.
double valueOf(const Text& t);
/// The nearest 32-bit integer to x, halves to even.
int32_t nearestLong(double x);

/// Whether c is one of the decimal digits 0 to 9.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
/// c with a to z made capitals; every other byte as it is.
constexpr char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// Fails unless a text of n bytes may exist.
void requireTextLength(long long n);

}  // namespace tolvane
