#include "console/key_decoder.h"

#include "text/cp437.h"
#include "text/text.h"

namespace tolvane {

namespace {

constexpr unsigned char kEsc = 27;

// A parsed control sequence: ESC [ or ESC O, parameters, final byte.
struct Sequence {
  int first = 0;     // first parameter (0 when absent)
  int modifier = 1;  // xterm's second parameter: 1 + shift 1, alt 2, ctrl 4
  char final = 0;
};

bool ctrlHeld(const Sequence& s) { return ((s.modifier - 1) & 4) != 0; }

// The key a sequence stands for; 0 for one the program has no use for.
unsigned char scanOf(const Sequence& s) {
  bool ctrl = ctrlHeld(s);
  switch (s.final) {
    case 'A':
      return kScanUp;
    case 'B':
      return kScanDown;
    case 'C':
      return ctrl ? kScanCtrlRight : kScanRight;
    case 'D':
      return ctrl ? kScanCtrlLeft : kScanLeft;
    case 'H':
      return ctrl ? kScanCtrlHome : kScanHome;
    case 'F':
      return ctrl ? kScanCtrlEnd : kScanEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<unsigned char>(kScanF1 + (s.final - 'P'));
    case 'c':
      return kScanCtrlRight;  // rxvt
    case 'd':
      return kScanCtrlLeft;  // rxvt
    case '~':
    case '^': {  // rxvt marks Ctrl with '^'
      bool withCtrl = ctrl || s.final == '^';
      switch (s.first) {
        case 1:
        case 7:
          return withCtrl ? kScanCtrlHome : kScanHome;
        case 2:
          return kScanInsert;
        case 3:
          return kScanDelete;
        case 4:
        case 8:
          return withCtrl ? kScanCtrlEnd : kScanEnd;
        case 5:
          return kScanPageUp;
        case 6:
          return kScanPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
          return static_cast<unsigned char>(kScanF1 + s.first - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
          return static_cast<unsigned char>(kScanF1 + 5 + s.first - 17);
        default:
          return 0;
      }
    }
    default:
      return 0;
  }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

Text scanKey(ScanCode code) { return Text{'\0', static_cast<char>(code)}; }

void KeyDecoder::feed(unsigned char b) { bytes_.push_back(static_cast<char>(b)); }

std::optional<Text> KeyDecoder::take(bool quiet) {
  while (!bytes_.empty()) {
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes_[i]); };
    unsigned char b = at(0);
    if (b == kEsc) {
      if (bytes_.size() == 1) {
        if (!quiet) return std::nullopt;
        bytes_.clear();
        return Text(1, '\x1b');
      }
      char kind = bytes_[1];
      if (kind != '[' && kind != 'O') {
        bytes_.erase(0, 1);  // Esc, then whatever came behind it as a key of its own
        return Text(1, '\x1b');
      }
      // ESC [ [ A to ESC [ [ E: F1 to F5 of the Linux console.
      if (kind == '[' && bytes_.size() >= 3 && bytes_[2] == '[') {
        if (bytes_.size() < 4) {
          if (!quiet) return std::nullopt;
          bytes_.clear();
          continue;
        }
        unsigned char f = at(3);
        bytes_.erase(0, 4);
        if (f >= 'A' && f <= 'E') return scanKey(static_cast<ScanCode>(kScanF1 + (f - 'A')));
        continue;
      }
      Sequence s;
      int* parameter = &s.first;
      size_t i = 2;
      for (; i < bytes_.size(); ++i) {
        unsigned char c = at(i);
        if (isDigit(static_cast<char>(c))) {
          *parameter = *parameter * 10 + (c - '0');
        } else if (c == ';') {
          s.modifier = 0;
          parameter = &s.modifier;
        } else if (c >= 0x20 && c <= 0x3F) {
          // other parameter and intermediate bytes: part of a sequence we do not use
        } else {
          break;
        }
      }
      if (i == bytes_.size()) {
        if (!quiet) return std::nullopt;
        bytes_.clear();  // a sequence cut short is dropped
        continue;
      }
      s.final = static_cast<char>(at(i));
      // ESC O 5 D, ESC [ 5 D: older terminals give the modifier as the only parameter.
      if (s.final != '~' && s.final != '^' && s.first > 1 && s.modifier == 1) s.modifier = s.first;
      if (kind == 'O' && s.final == 'M') {
        bytes_.erase(0, i + 1);
        return Text(1, '\r');  // Enter of the keypad
      }
      bytes_.erase(0, i + 1);
      if (unsigned char scan = scanOf(s)) return scanKey(static_cast<ScanCode>(scan));
      continue;
    }
    if (b == 127) {
      bytes_.erase(0, 1);
      return Text(1, '\b');  // the Backspace key of most terminals
    }
    size_t length = utf8Length(b);
    if (length > 1) {
      size_t have = 1;
      while (have < length && have < bytes_.size() && isContinuation(at(have))) ++have;
      if (have == length) {
        auto glyph = byteOfGlyph(std::string_view(bytes_).substr(0, length));
        bytes_.erase(0, length);
        return glyph ? Text(1, static_cast<char>(*glyph)) : scanKey(kScanNoGlyph);
      }
      if (have == bytes_.size() && !quiet) return std::nullopt;
      // Not UTF-8: the byte is taken as a code page 437 byte of its own.
    }
    bytes_.erase(0, 1);
    return Text(1, static_cast<char>(b));
  }
  return std::nullopt;
}

}  // namespace tolvane
