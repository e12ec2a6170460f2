#include "text/files/stored_program.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "text/files/stored_numbers.h"
#include "text/files/stored_tokens.h"
#include "text/text.h"

namespace tolvane {

namespace {

constexpr unsigned char kTokenisedMark = 0xFF;
constexpr unsigned char kProtectedMark = 0xFE;

// The protected form adds to each byte behind the mark a key byte from each of two tables,
// taken in turn by the byte's place, the two counters running at their own lengths.
constexpr unsigned char kThirteenKey[] = {0xA9, 0x84, 0x8D, 0xCD, 0x75, 0x83, 0x43,
                                          0x63, 0x24, 0x83, 0x19, 0xF7, 0x9A};
constexpr unsigned char kElevenKey[] = {0x1E, 0x1D, 0xC4, 0x77, 0x26, 0x97,
                                        0xE0, 0x74, 0x59, 0x88, 0x7C};
constexpr size_t kThirteen = std::size(kThirteenKey);
constexpr size_t kEleven = std::size(kElevenKey);

std::string unscrambled(std::string_view bytes) {
  std::string plain(bytes);
  for (size_t i = 0; i + 1 < plain.size(); ++i) {
    unsigned b = static_cast<unsigned char>(plain[i + 1]);
    b -= static_cast<unsigned>(kEleven - i % kEleven);
    b ^= kThirteenKey[i % kThirteen] ^ kElevenKey[i % kEleven];
    b += static_cast<unsigned>(kThirteen - i % kThirteen);
    plain[i + 1] = static_cast<char>(b & 0xFF);
  }
  return plain;
}

// Bytes that follow a keyword without a blank between; every other byte gets one.
constexpr std::string_view kNoBlankBehindWord = " !\"#$%(),:;@_`|~";

bool isLetterOrDigit(char c) { return isDigit(c) || isLetter(c); }

std::string damaged(const std::string& what) { return "Damaged program: " + what; }

// The part of a line being read: program code, or text the interpreter keeps as typed.
enum class Part { kCode, kString, kRemark, kData, kDataString };

// Lists one stored line onto out: the bytes from at on up to the 0 that ends the line.
class LineLister {
 public:
  LineLister(std::string_view bytes, size_t at, unsigned lineNumber, std::string& out)
      : bytes_(bytes), at_(at), lineNumber_(lineNumber), out_(out) {}

  // Lists the line; the position behind its ending 0.
  size_t list() {
    out_ += std::to_string(lineNumber_);
    out_ += ' ';
    for (;;) {
      unsigned char b = next();
      if (b == 0) return at_;
      switch (part_) {
        case Part::kCode:
          code(b);
          break;
        case Part::kString:
          if (b == '"') part_ = Part::kCode;
          out_ += static_cast<char>(b);
          break;
        case Part::kRemark:
          out_ += static_cast<char>(b);
          break;
        case Part::kData:
          if (b == '"') part_ = Part::kDataString;
          if (b == ':') part_ = Part::kCode;
          plain(b);
          break;
        case Part::kDataString:
          if (b == '"') part_ = Part::kData;
          out_ += static_cast<char>(b);
          break;
      }
    }
  }

 private:
  unsigned char next() {
    if (at_ >= bytes_.size())
      throw DamagedProgram(
          damaged("line " + std::to_string(lineNumber_) + " runs past the end of the file"));
    return static_cast<unsigned char>(bytes_[at_++]);
  }

  int peek(size_t ahead = 0) const {
    return at_ + ahead < bytes_.size() ? static_cast<unsigned char>(bytes_[at_ + ahead]) : -1;
  }

  // The n bytes of a constant, which may hold any value, 0 included.
  const unsigned char* constantBytes(size_t n) {
    if (bytes_.size() - at_ < n)
      throw DamagedProgram(
          damaged("a number in line " + std::to_string(lineNumber_) + " is cut off"));
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += n;
    return p;
  }

  unsigned word(const unsigned char* p) { return p[0] | (unsigned{p[1]} << 8); }

  // A byte listed as itself.
  void plain(unsigned char b) {
    if (blankBehindWord_ && kNoBlankBehindWord.find(static_cast<char>(b)) == std::string::npos)
      out_ += ' ';
    blankBehindWord_ = false;
    behindPrefix_ = false;
    out_ += static_cast<char>(b);
    // A line feed typed into a line is listed with a carriage return behind it, in code and in
    // DATA items alike (in a string literal or a remark it stands alone).
    if (b == '\n') out_ += '\r';
  }

  void constant(const std::string& spelling) {
    if (blankBehindWord_) out_ += ' ';  // every spelling starts with a digit, '.', '&' or '-'
    blankBehindWord_ = false;
    behindPrefix_ = false;
    out_ += spelling;
  }

  void blankBehindLetterOrDigit() {
    if (isLetterOrDigit(out_.back()) && !behindPrefix_) out_ += ' ';
  }

  void code(unsigned char b) {
    switch (b) {
      case 0x0B: {
        char text[16];
        std::snprintf(text, sizeof text, "&O%o", word(constantBytes(2)));
        return constant(text);
      }
      case 0x0C: {
        char text[16];
        std::snprintf(text, sizeof text, "&H%X", word(constantBytes(2)));
        return constant(text);
      }
      case 0x0D:  // a line's place in memory; never saved, listed as the number it holds
      case 0x0E:
        return constant(std::to_string(word(constantBytes(2))));
      case 0x0F:
        return constant(std::to_string(*constantBytes(1)));
      case 0x1C:
        return constant(std::to_string(static_cast<int16_t>(word(constantBytes(2)))));
      case 0x1D:
        return constant(spellSingle(constantBytes(4)));
      case 0x1F:
        return constant(spellDouble(constantBytes(8)));
      case '"':
        part_ = Part::kString;
        return plain(b);
      case ':':
        // ELSE and ' are stored behind a colon (' as REM and '), which LIST leaves out.
        if (peek() == 0xA1) {
          ++at_;
          return keyword(*findStoredToken(0xA1));
        }
        if (peek() == 0x8F && peek(1) == 0xD9) {
          at_ += 2;
          blankBehindWord_ = false;
          out_ += '\'';
          part_ = Part::kRemark;
          return;
        }
        return plain(b);
      default:
        break;
    }
    if (b >= 0x11 && b <= 0x1A) return constant(std::string(1, static_cast<char>('0' + b - 0x11)));
    if (b < 0x80) return plain(b);
    uint16_t code = b;
    bool twoBytes = std::memchr(kTokenPrefixes, b, std::size(kTokenPrefixes)) != nullptr;
    if (twoBytes && peek() >= 0) code = static_cast<uint16_t>(b << 8 | peek());
    const StoredToken* token = findStoredToken(code);
    if (token == nullptr) return plain(b);  // the second byte of an unknown pair is read anew
    if (twoBytes) ++at_;
    keyword(*token);
  }

  void keyword(const StoredToken& token) {
    blankBehindWord_ = false;
    bool prefix = token.kind == TokenKind::kPrefix;
    switch (token.kind) {
      case TokenKind::kOperator:
        break;
      case TokenKind::kElse:
        blankBehindWord_ = true;
        break;
      case TokenKind::kWhile:
        if (peek() == 0xE9) ++at_;
        blankBehindLetterOrDigit();
        blankBehindWord_ = true;
        break;
      case TokenKind::kRemark:
      case TokenKind::kQuote:
        blankBehindLetterOrDigit();
        part_ = Part::kRemark;
        break;
      case TokenKind::kData:
        blankBehindLetterOrDigit();
        blankBehindWord_ = true;
        part_ = Part::kData;
        break;
      case TokenKind::kPrefix:
        blankBehindLetterOrDigit();
        break;
      case TokenKind::kWord:
        blankBehindLetterOrDigit();
        blankBehindWord_ = true;
        break;
    }
    out_ += token.spelling;
    behindPrefix_ = prefix;
  }

  std::string_view bytes_;
  size_t at_;
  unsigned lineNumber_;
  std::string& out_;
  Part part_ = Part::kCode;
  bool blankBehindWord_ = false;  // a keyword was just listed: most bytes behind it get a blank
  bool behindPrefix_ = false;     // FN or USR was just listed: a keyword behind it gets no blank
};

}  // namespace

bool isStoredProgram(std::string_view bytes) {
  if (bytes.empty()) return false;
  auto first = static_cast<unsigned char>(bytes.front());
  return first == kTokenisedMark || first == kProtectedMark;
}

std::string storedProgramText(std::string_view bytes) {
  std::string plain;
  if (!bytes.empty() && static_cast<unsigned char>(bytes.front()) == kProtectedMark) {
    plain = unscrambled(bytes);
    bytes = plain;
  }
  std::string text;
  size_t at = 1;
  long previous = -1;
  // Each line: the link to the next (its place in memory, which says nothing in a file), the line
  // number, the tokens and a 0. A link of 0 ends the program; what follows it is not read.
  for (;;) {
    if (bytes.size() < at + 2) throw DamagedProgram(damaged("line link past the end of the file"));
    if (bytes[at] == 0 && bytes[at + 1] == 0) break;
    if (bytes.size() < at + 4) throw DamagedProgram(damaged("line link past the end of the file"));
    unsigned number = static_cast<unsigned char>(bytes[at + 2]) |
                      (unsigned{static_cast<unsigned char>(bytes[at + 3])} << 8);
    if (static_cast<long>(number) <= previous)
      throw DamagedProgram(
          damaged("line " + std::to_string(number) + " follows line " + std::to_string(previous)));
    previous = number;
    at = LineLister(bytes, at + 4, number, text).list();
    text += "\r\n";
  }
  text += '\x1a';
  return text;
}

}  // namespace tolvane
