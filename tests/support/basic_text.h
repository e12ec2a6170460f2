#pragma once

#include <cstdint>

#include "text/text.h"

namespace tolvane::testing {

// The text operations of the old system, byte for byte; tests and the reference model build
// their expectations with them.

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
Text spaces(int n);
/// n copies of the byte c.
Text repeatChar(int n, int c);
/// The number a run of decimal digits spells.
double valueOf(const Text& t);
/// The nearest 32-bit integer to x, halves to even.
int32_t nearestLong(double x);
/// t with its capitals (ASCII and eight code page 437 letters) folded outside string literals.
Text toLowerOutsideQuotes(const Text& t);

}  // namespace tolvane::testing
