#include "files/stored_numbers.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tolvane {

namespace {

// The interpreter turns a constant into digits by scaling it with a power of ten into a whole
// number of the precision's digits and rounding that. The steps below repeat its arithmetic,
// roundings included, so that the digits are the ones its LIST shows, last digit and all.

// A binary value: mantissa times two to the exponent.
struct Binary {
  uint64_t mantissa = 0;
  int exponent = 0;
};

// An unsigned whole number of any size, enough to hold a mantissa times a power of five exactly.
class Wide {
 public:
  explicit Wide(uint64_t v) : limbs_{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)} {
    trim();
  }

  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t product = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  }

  // The quotient rounded down.
  void divide(uint32_t divisor) {
    uint64_t rest = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      uint64_t part = (rest << 32) | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(part / divisor);
      rest = part % divisor;
    }
    trim();
  }

  void shiftLeft(int count) {
    if (count <= 0) return;
    limbs_.insert(limbs_.begin(), static_cast<size_t>(count / 32), 0);
    int bits = count % 32;
    if (bits == 0) return;
    uint32_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint32_t next = limb >> (32 - bits);
      limb = (limb << bits) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }

  int bitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(limbs_.size() - 1) * 32 + std::bit_width(limbs_.back());
  }

  bool bit(int i) const {
    size_t limb = static_cast<size_t>(i / 32);
    return i >= 0 && limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1) != 0;
  }

  // count (at most 64) bits from bit low on, as a number.
  uint64_t bitsFrom(int low, int count) const {
    uint64_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = (v << 1) | (bit(low + i) ? 1 : 0);
    return v;
  }

  friend int compare(const Wide& a, const Wide& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<uint32_t> limbs_;
};

void multiplyByPowerOfFive(Wide& w, int n) {
  for (; n >= 13; n -= 13) w.multiply(1220703125);  // 5^13, the largest power in 32 bits
  for (; n > 0; --n) w.multiply(5);
}

void divideByPowerOfFive(Wide& w, int n) {
  for (; n >= 13; n -= 13) w.divide(1220703125);
  for (; n > 0; --n) w.divide(5);
}

// w times two to exponent, rounded half up to bits significant bits.
Binary roundToBits(const Wide& w, int exponent, int bits) {
  int drop = w.bitLength() - bits;
  if (drop <= 0) return {w.bitsFrom(0, w.bitLength()), exponent};
  uint64_t mantissa = w.bitsFrom(drop, bits);
  if (w.bit(drop - 1)) ++mantissa;
  if (mantissa >> bits != 0) {
    mantissa >>= 1;
    ++drop;
  }
  return {mantissa, exponent + drop};
}

Binary roundToBits(Binary v, int bits) { return roundToBits(Wide(v.mantissa), v.exponent, bits); }

// The sign of a - b.
int compareValues(Binary a, Binary b) {
  Wide x(a.mantissa);
  Wide y(b.mantissa);
  int shift = a.exponent - b.exponent;
  if (shift >= 0)
    x.shiftLeft(shift);
  else
    y.shiftLeft(-shift);
  return compare(x, y);
}

// 10^j as the interpreter holds it, rounded to bits.
Binary tenToThe(int j, int bits) {
  Wide w(1);
  if (j >= 0) {
    multiplyByPowerOfFive(w, j);  // 10^j = 5^j * 2^j
    return roundToBits(w, j, bits);
  }
  constexpr int kRoom = 160;  // 2^-n / 5^n keeps enough bits for a double's 56 this way
  w.shiftLeft(kRoom);
  divideByPowerOfFive(w, -j);
  return roundToBits(w, j - kRoom, bits);
}

// k with 10^(k-1) <= v < 10^k, the powers as the interpreter holds them (so a value just below a
// power that rounds to it counts as that power): the digits before the point, or minus the
// zeros behind it.
int decimalExponent(Binary v, int bits) {
  long double approximate = std::ldexp(static_cast<long double>(v.mantissa), v.exponent);
  int k = static_cast<int>(std::floor(std::log10(approximate))) + 1;
  while (compareValues(v, tenToThe(k - 1, bits)) < 0) --k;
  while (compareValues(v, tenToThe(k, bits)) >= 0) ++k;
  return k;
}

// v times 10^s, rounded once to bits: how the interpreter scales a value up.
Binary scaledUp(Binary v, int s, int bits) {
  Wide w(v.mantissa);
  multiplyByPowerOfFive(w, s);
  return roundToBits(w, v.exponent + s, bits);
}

// v divided by 10^n, rounded once to bits: how double precision scales a large value down.
Binary scaledDown(Binary v, int n, int bits) {
  constexpr int kRoom = 128;  // bits put below the mantissa so that the quotient keeps enough
  Wide w(v.mantissa);
  w.shiftLeft(kRoom);
  divideByPowerOfFive(w, n);
  return roundToBits(w, v.exponent - n - kRoom, bits);
}

// Single precision scales a large value down one tenth at a time, in the 32 bits its working
// register holds, with a tenth cut off (not rounded) to those bits; then rounds to 24 bits.
Binary scaledDownByTenths(Binary v, int n) {
  constexpr Binary kTenth = {0xCCCCCCCCu, -35};
  Binary x = roundToBits(v, 32);
  for (int i = 0; i < n; ++i)
    x = roundToBits(Wide(x.mantissa * kTenth.mantissa), x.exponent + kTenth.exponent, 32);
  return roundToBits(x, 24);
}

// v rounded half up to a whole number.
uint64_t roundToWhole(Binary v) {
  if (v.exponent >= 0) return v.mantissa << v.exponent;
  int e = -v.exponent;
  if (e > 64) return 0;
  uint64_t whole = e == 64 ? 0 : v.mantissa >> e;
  bool halfUp = ((v.mantissa >> (e - 1)) & 1) != 0;
  return whole + (halfUp ? 1 : 0);
}

uint64_t powerOfTen(int n) {
  uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// Single precision takes a large value whose first shownDigits digits would round up to a power of
// ten for that power: at or above (10^shownDigits - 1/2) times 10^n (n > 0), as held in its bits.
bool roundsUpToThePower(Binary v, int shownDigits, int n, int bits) {
  Wide w(2 * powerOfTen(shownDigits) - 1);
  multiplyByPowerOfFive(w, n);
  return compareValues(v, roundToBits(w, n - 1, bits)) >= 0;  // (2 * 10^shownDigits - 1) * 10^n / 2
}

// digits (no trailing zeros) stand for 0.digits times 10^k; shownDigits is how many the
// precision shows.
std::string placeDigits(const std::string& digits, int k, int shownDigits, char exponentLetter) {
  const auto n = static_cast<int>(digits.size());
  std::string text;
  if (k > 0 && k <= shownDigits) {
    // Built by appending: GCC 12 warns falsely about concatenated temporaries at -O3.
    text.append(digits, 0, static_cast<size_t>(k));
    if (n <= k) return text.append(static_cast<size_t>(k - n), '0');
    return text.append(1, '.').append(digits, static_cast<size_t>(k));
  }
  if (k <= 0 && n - k <= shownDigits)
    return text.append(1, '.').append(static_cast<size_t>(-k), '0').append(digits);
  int exponent = k - 1;
  text.append(digits, 0, 1);
  if (n > 1) text.append(1, '.').append(digits, 1);
  text += exponentLetter;
  text += exponent < 0 ? '-' : '+';
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

struct Precision {
  int mantissaBytes;  // the exponent byte follows them
  int shownDigits;    // significant digits shown
  char exponentLetter;
  bool isDouble;
};

constexpr Precision kSingle = {3, 7, 'E', false};
constexpr Precision kDouble = {7, 16, 'D', true};

std::string spell(const unsigned char* bytes, const Precision& precision) {
  const bool isDouble = precision.isDouble;
  const int exponentByte = bytes[precision.mantissaBytes];
  std::string text;
  if (exponentByte == 0) {
    text.push_back('0');
  } else {
    const bool negative = (bytes[precision.mantissaBytes - 1] & 0x80) != 0;
    const int mantissaBits = 8 * precision.mantissaBytes;
    uint64_t mantissa = 0;
    for (int i = precision.mantissaBytes - 1; i >= 0; --i) mantissa = (mantissa << 8) | bytes[i];
    mantissa |= uint64_t{1} << (mantissaBits - 1);  // the sign bit's place holds the leading 1
    Binary v = {mantissa, exponentByte - 128 - mantissaBits};

    int k = decimalExponent(v, mantissaBits);
    if (!isDouble && k > precision.shownDigits &&
        roundsUpToThePower(v, precision.shownDigits, k - precision.shownDigits, mantissaBits))
      ++k;
    int s = precision.shownDigits - k;
    Binary scaled = s >= 0     ? scaledUp(v, s, mantissaBits)
                    : isDouble ? scaledDown(v, -s, mantissaBits)
                               : scaledDownByTenths(v, -s);
    uint64_t whole = roundToWhole(scaled);
    if (whole >= powerOfTen(precision.shownDigits)) {
      whole /= 10;
      ++k;
    } else if (whole < powerOfTen(precision.shownDigits - 1)) {
      --k;
    }
    std::string digits = std::to_string(whole);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (negative) text.push_back('-');
    text += placeDigits(digits, k, precision.shownDigits, precision.exponentLetter);
  }
  if (isDouble) {
    if (text.find('D') == std::string::npos) text += '#';
  } else if (text.find_first_of(".E") == std::string::npos) {
    text += '!';
  }
  return text;
}

}  // namespace

std::string spellSingle(const unsigned char* bytes) { return spell(bytes, kSingle); }

std::string spellDouble(const unsigned char* bytes) { return spell(bytes, kDouble); }

}  // namespace tolvane
