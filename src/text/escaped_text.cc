#include "text/escaped_text.h"

#include "text/cp437.h"

namespace tolvane {

namespace {

void appendOctal(Text& out, unsigned char b) {
  out += '\\';
  out += static_cast<char>('0' + (b >> 6));
  out += static_cast<char>('0' + ((b >> 3) & 7));
  out += static_cast<char>('0' + (b & 7));
}

// The length of the valid UTF-8 sequence of a printable character at the start of bytes, or 0.
size_t printableSequence(std::string_view bytes) {
  auto at = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = at(0);
  size_t length = utf8Length(lead);
  if (length == 1 || bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((at(i) & 0xC0) != 0x80) return 0;
  unsigned char second = at(1);
  // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  // The C1 controls, which a terminal may act on.
  if (lead == 0xC2 && second < 0xA0) return 0;
  return length;
}

}  // namespace

Text escapedText(std::string_view bytes) {
  static constexpr char kNamedControls[] = "abtnvfr";  // bytes 7 to 13
  Text out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 7 && b <= 13) {
      out += '\\';
      out += kNamedControls[b - 7];
    } else if (b < 32 || b == 127) {
      appendOctal(out, b);
    } else if (b < 128) {
      out += static_cast<char>(b);
    } else if (size_t length = printableSequence(bytes.substr(i)); length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
      continue;
    } else {
      appendOctal(out, b);
    }
    ++i;
  }
  return out;
}

}  // namespace tolvane
