#include "files/stored_program.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "files/input_buffer.h"
#include "files/stored_numbers.h"
#include "files/stored_tokens.h"
#include "text/debug_check.h"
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

// The byte at place i (0 for the first behind the mark) unscrambled.
unsigned char unscrambled(unsigned char scrambled, size_t i) {
  unsigned b = scrambled;
  b -= static_cast<unsigned>(kEleven - i % kEleven);
  b ^= kThirteenKey[i % kThirteen] ^ kElevenKey[i % kEleven];
  b += static_cast<unsigned>(kThirteen - i % kThirteen);
  return static_cast<unsigned char>(b & 0xFF);
}

// A stored program's bytes, read as far as they are asked for, a protected one unscrambled.
class StoredBytes {
 public:
  explicit StoredBytes(const StoredBytesReader& read) : read_(read), bytes_(read_(1)) {
    scrambled_ = !bytes_.empty() && static_cast<unsigned char>(bytes_[0]) == kProtectedMark;
    if (scrambled_) unscrambleNew();
  }

  // True when the file holds at least n bytes.
  bool has(size_t n) {
    if (n <= bytes_.size()) return true;
    bytes_ = read_(n);
    if (scrambled_) unscrambleNew();
    return n <= bytes_.size();
  }

  // The byte at place i, which has() has seen.
  unsigned char operator[](size_t i) const {
    TOLVANE_DEBUG_CHECK(i < bytes_.size());
    return static_cast<unsigned char>(bytes_[i]);
  }
  // The n bytes from place i on, which has() has seen.
  const unsigned char* at(size_t i) const {
    TOLVANE_DEBUG_CHECK(i <= bytes_.size());
    return reinterpret_cast<const unsigned char*>(bytes_.data() + i);
  }

 private:
  void unscrambleNew() {
    size_t done = plain_.size();
    plain_.append(bytes_.substr(done));
    for (size_t i = std::max<size_t>(done, 1); i < plain_.size(); ++i)
      plain_[i] = static_cast<char>(unscrambled(static_cast<unsigned char>(plain_[i]), i - 1));
    bytes_ = plain_;
  }

  const StoredBytesReader& read_;
  std::string_view bytes_;
  bool scrambled_ = false;
  std::string plain_;
};

// How far the passes can read a listing: the first pass reads 8001 lines at most (and stops
// behind the last), and fails inside a line longer than the longest text. A line of the passes
// ends at each CR.
class ReadingLimit {
 public:
  // True once text reaches past what the passes read.
  bool reached(const std::string& text) {
    for (; scanned_ < text.size(); ++scanned_) {
      if (text[scanned_] == '\r') {
        ++lines_;
        lineStart_ = scanned_ + 1;
      }
    }
    return lines_ >= kLinesRead || text.size() - lineStart_ > kLongestLine;
  }

 private:
  static constexpr size_t kLinesRead = InputBuffer::kMostLines;
  // The LF of a CR LF is counted too.
  static constexpr size_t kLongestLine = static_cast<size_t>(kMaxTextLength) + 1;
  size_t scanned_ = 0;
  size_t lines_ = 0;
  size_t lineStart_ = 0;
};

// Bytes that follow a keyword without a blank between; every other byte gets one.
constexpr std::string_view kNoBlankBehindWord = " !\"#$%(),:;@_`|~";

bool isLetterOrDigit(char c) { return isDigit(c) || isLetter(c); }

std::string damaged(const std::string& what) { return "Damaged program: " + what; }

// The two bytes at p as one number, the lower byte first.
unsigned twoByteValue(const unsigned char* p) { return p[0] | (unsigned{p[1]} << 8); }

// The part of a line being read: program code, or text the interpreter keeps as typed.
enum class Part { kCode, kString, kRemark, kData, kDataString };

// Lists one stored line onto out: the bytes from at on up to the 0 that ends the line.
class LineLister {
 public:
  LineLister(StoredBytes& bytes, size_t at, unsigned lineNumber, std::string& out,
             ReadingLimit& limit)
      : bytes_(bytes), at_(at), lineNumber_(lineNumber), out_(out), limit_(limit) {}

  // Lists the line; the position behind its ending 0. A line listed past the reading limit is
  // left there, cut off.
  size_t list() {
    out_ += std::to_string(lineNumber_);
    out_ += ' ';
    for (;;) {
      if (limit_.reached(out_)) {
        cut_ = true;
        return at_;
      }
      unsigned char b = next();
      if (b == 0) return at_;
      switch (part_) {
        case Part::kCode:
          code(b);
          break;
        case Part::kString:
        case Part::kDataString:
          // A literal ends where it began: in code or in a DATA item.
          if (b == '"') part_ = part_ == Part::kString ? Part::kCode : Part::kData;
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
      }
    }
  }

  // True when the line was left cut off at the reading limit.
  bool cut() const { return cut_; }

 private:
  unsigned char next() {
    if (!bytes_.has(at_ + 1))
      throw DamagedProgram(
          damaged("line " + std::to_string(lineNumber_) + " runs past the end of the file"));
    return bytes_[at_++];
  }

  int peek(size_t ahead = 0) { return bytes_.has(at_ + ahead + 1) ? bytes_[at_ + ahead] : -1; }

  // The n bytes of a constant, which may hold any value, 0 included.
  const unsigned char* constantBytes(size_t n) {
    if (!bytes_.has(at_ + n))
      throw DamagedProgram(
          damaged("a number in line " + std::to_string(lineNumber_) + " is cut off"));
    const unsigned char* p = bytes_.at(at_);
    at_ += n;
    return p;
  }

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
        std::snprintf(text, sizeof text, "&O%o", twoByteValue(constantBytes(2)));
        return constant(text);
      }
      case 0x0C: {
        char text[16];
        std::snprintf(text, sizeof text, "&H%X", twoByteValue(constantBytes(2)));
        return constant(text);
      }
      case 0x0D:  // a line's place in memory; never saved, listed as the number it holds
      case 0x0E:
        return constant(std::to_string(twoByteValue(constantBytes(2))));
      case 0x0F:
        return constant(std::to_string(*constantBytes(1)));
      case 0x1C:
        return constant(std::to_string(static_cast<int16_t>(twoByteValue(constantBytes(2)))));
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

  StoredBytes& bytes_;
  size_t at_;
  unsigned lineNumber_;
  std::string& out_;
  ReadingLimit& limit_;
  bool cut_ = false;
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

std::string storedProgramText(const StoredBytesReader& read) {
  StoredBytes bytes(read);
  ReadingLimit limit;
  std::string text;
  size_t at = 1;
  long previous = -1;
  // Each line: the link to the next (its place in memory, which says nothing in a file), the line
  // number, the tokens and a 0. A link of 0 ends the program; what follows it is not read.
  for (;;) {
    if (limit.reached(text)) return text;
    if (!bytes.has(at + 2)) throw DamagedProgram(damaged("line link past the end of the file"));
    if (bytes[at] == 0 && bytes[at + 1] == 0) break;
    if (!bytes.has(at + 4)) throw DamagedProgram(damaged("line link past the end of the file"));
    unsigned number = twoByteValue(bytes.at(at + 2));
    if (static_cast<long>(number) <= previous)
      throw DamagedProgram(
          damaged("line " + std::to_string(number) + " follows line " + std::to_string(previous)));
    previous = number;
    LineLister lister(bytes, at + 4, number, text, limit);
    at = lister.list();
    if (lister.cut()) return text;
    text += "\r\n";
  }
  return text;
}

std::string storedProgramText(std::string_view bytes) {
  return storedProgramText([bytes](size_t) { return bytes; });
}

}  // namespace tolvane
