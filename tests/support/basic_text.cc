/*
 * Implements text operations on byte strings with positions counted from 1 and signed int
 * arguments. Arguments outside an operation's domain end in illegal(), which throws a Failure,
 * while a count or position beyond the end of the text usually just shortens the result. Joining
 * and repeating check the length limit before they take memory for the result.
 */
#include "support/basic_text.h"

#include <algorithm>
#include <cmath>

#include "text/case_folding.h"

namespace tolvane::testing {

namespace {

[[noreturn]] void illegal() { throw Failure(kIllegalFunctionCall); }

// Cast to size_t, a negative count would turn huge and substr would read it as "to the end".
void requireCount(int n) {
  if (n < 0) illegal();
}

}  // namespace

int textLength(const Text& t) { return static_cast<int>(t.size()); }

Text leftText(const Text& t, int n) {
  requireCount(n);
  return t.substr(0, static_cast<size_t>(n));
}

Text rightText(const Text& t, int n) {
  requireCount(n);
  if (static_cast<size_t>(n) >= t.size()) return t;
  return t.substr(t.size() - static_cast<size_t>(n));
}

Text midText(const Text& t, int p) {
  if (p < 1) illegal();
  // Without this, position 9 in "abc" would make substr throw std::out_of_range instead of giving
  // the empty text.
  if (static_cast<size_t>(p) > t.size()) return Text();
  return t.substr(static_cast<size_t>(p - 1));
}

Text midText(const Text& t, int p, int n) {
  if (p < 1) illegal();
  requireCount(n);
  if (static_cast<size_t>(p) > t.size()) return Text();
  return t.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n));
}

void midAssign(Text& v, int p, int n, const Text& r) {
  if (p < 1 || n < 0 || static_cast<size_t>(p) > v.size()) illegal();
  // The smallest of the count asked, the room from p on and the size of r: for v "abc", p 2, n 5
  // and r "XYZW" that is min(5, 2, 4) = 2, giving "aXY".
  size_t k = std::min({static_cast<size_t>(n), v.size() - static_cast<size_t>(p) + 1, r.size()});
  v.replace(static_cast<size_t>(p - 1), k, r, 0, k);
}

int instr(const Text& t, const Text& s) { return instr(1, t, s); }

int instr(int p, const Text& t, const Text& s) {
  if (p < 1) illegal();
  // Tested before the empty s, so an empty s in an empty t gives 0, not p.
  if (t.empty()) return 0;
  if (s.empty()) return static_cast<size_t>(p) <= t.size() ? p : 0;
  if (static_cast<size_t>(p) > t.size()) return 0;
  size_t q = t.find(s, static_cast<size_t>(p - 1));
  return q == Text::npos ? 0 : static_cast<int>(q) + 1;
}

int compareText(const Text& a, const Text& b) {
  // std::string compares as char; the system compares bytes as unsigned values.
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

Text concat(const Text& a, const Text& b) {
  requireTextLength(static_cast<long long>(a.size()) + static_cast<long long>(b.size()));
  Text r;
  r.reserve(a.size() + b.size());
  r += a;
  r += b;
  return r;
}

Text charText(int c) {
  if (c < 0 || c > 255) illegal();
  return Text(1, static_cast<char>(c));
}

int charCode(const Text& t) {
  if (t.empty()) illegal();
  return static_cast<unsigned char>(t[0]);
}

Text spaces(int n) { return repeatChar(n, ' '); }

Text repeatChar(int n, int c) {
  requireCount(n);
  if (c < 0 || c > 255) illegal();
  requireTextLength(n);
  return Text(static_cast<size_t>(n), static_cast<char>(c));
}

double valueOf(const Text& t) {
  double value = 0;
  for (char c : t) {
    if (!isDigit(c)) illegal();
    value = value * 10 + (c - '0');
  }
  if (t.empty()) illegal();
  return value;
}

int32_t nearestLong(double x) {
  // Negating the range test also refuses NaN, for which both comparisons are false.
  if (!(x >= -2147483648.0 && x <= 2147483647.0)) illegal();
  return static_cast<int32_t>(std::nearbyint(x));
}

// Each quote flips the state, so an unclosed literal keeps its bytes to the end of the text.
Text toLowerOutsideQuotes(const Text& t) {
  Text result = t;
  bool inside = false;
  for (char& c : result) {
    if (c == '"') {
      inside = !inside;
    } else if (!inside) {
      c = foldedByte(c);
    }
  }
  return result;
}

}  // namespace tolvane::testing
