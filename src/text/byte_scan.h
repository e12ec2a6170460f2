#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "text/byte_block.h"
#include "text/debug_check.h"
#include "text/short_bytes.h"
#include "text/text.h"

namespace tolvane {

// The block reader, and the searches the passes make through it. readBlocks holds the one
// rule for a text's end:
//
//   A search finds nothing behind a text's end, and reads nothing there unless the text has
//   kReadableBehind bytes of room behind it (withRoomBehind). A text is read in blocks from
//   where the search starts, in place. Where there is room, the last block is read in place
//   too, reaching behind the end. Where there is none, the last block is the one that ends
//   where the text ends, and takes again the bytes of the one before that it overlaps; a text
//   shorter than a block is copied to the front of zeros and read from there.
//
// A search with a reach (kReach: the bytes it looks at behind a position) reads each block and
// that many bytes behind it; it looks only at the positions whose reach stands in the text.
// firstFound hands a search each position once, in text order, and none behind the end.

/// What a search gives when it finds nothing.
inline constexpr size_t kNotFound = std::string_view::npos;

/// How many bytes behind a text with room behind it a search may read.
inline constexpr size_t kReadableBehind = kBlockSize;

/// A text to search, and whether kReadableBehind bytes behind its end may be read.
struct ScanText {
  // Implicit: any text may be searched.
  ScanText(std::string_view text) : view(text) {}
  ScanText(const std::string& text) : view(text) {}
  std::string_view view;
  bool roomBehind = false;
};

/// text, whose kReadableBehind bytes behind its end may be read; room is where it stands, which
/// must hold them.
inline ScanText withRoomBehind(std::string_view text, std::string_view room) {
  TOLVANE_DEBUG_CHECK(text.data() == room.data() && room.size() >= text.size() + kReadableBehind);
  ScanText scan(text);
  scan.roomBehind = true;
  return scan;
}

/// Hands the blocks of text from from on to visit(block, at, fresh), as the rule above says:
/// block points to a block's bytes, and kReach more behind them, that are text's from position
/// at on; fresh has the bits of the block's positions not handed over before and inside the
/// text. Stops, and gives true, once visit gives true.
template <size_t kReach = 0, class Visit>
[[gnu::always_inline]] inline bool readBlocks(ScanText text, size_t from, Visit visit) {
  static_assert(kReach < kBlockSize, "a block and its reach are read at once");
  constexpr size_t kWindow = kBlockSize + kReach;
  constexpr BlockBits kAll = firstBytes(kBlockSize);
  const char* const bytes = text.view.data();
  const size_t n = text.view.size();
  TOLVANE_DEBUG_CHECK(from <= n);
  size_t at = from;
  for (; n - at >= kWindow; at += kBlockSize)
    if (visit(bytes + at, at, kAll)) return true;
  if (n - at <= kReach) return false;  // no position left whose reach is in the text
  // The last block, read in one of three ways; visit is written out once more only.
  const char* block = bytes + at;
  BlockBits fresh = firstBytes(n - kReach - at);
  char copy[kWindow];
  if (!text.roomBehind) {
    if (n >= kWindow) {
      // The last window ends at the text's end; its positions before at were handed over.
      const size_t last = n - kWindow;
      block = bytes + last;
      fresh = kAll & ~firstBytes(at - last);
      at = last;
    } else {
      std::memset(copy, 0, sizeof copy);
      copyShort(copy, bytes + at, n - at);
      block = copy;
    }
  }
  return visit(block, at, fresh);
}

/// The first position from from on (at most text's size) whose bit marks(block) sets, and that
/// accept(position) takes, or kNotFound. marks is given a pointer to a block and kReach bytes
/// behind it, and gives one bit per byte of the block; positions are tried in text order.
template <size_t kReach = 0, class Marks, class Accept>
[[gnu::always_inline]] inline size_t firstFound(ScanText text, size_t from, Marks marks,
                                                Accept accept) {
  size_t found = kNotFound;
  readBlocks<kReach>(text, from, [&](const char* block, size_t at, BlockBits fresh) {
    for (BlockBits bits = marks(block) & fresh; bits != 0; bits &= bits - 1) {
      if (size_t p = at + static_cast<size_t>(std::countr_zero(bits)); accept(p)) {
        found = p;
        return true;
      }
    }
    return false;
  });
  return found;
}

/// The same for marks that need no more than themselves.
template <size_t kReach = 0, class Marks>
[[gnu::always_inline]] inline size_t firstMarked(ScanText text, size_t from, Marks marks) {
  return firstFound<kReach>(text, from, marks, [](size_t) { return true; });
}

/// How many blocks a search for one byte reads itself before the library's memchr, which takes
/// more bytes a step but costs more to set up, jumps to the next place that holds the byte.
inline constexpr size_t kNearBlocks = 4;

/// The first position from from on that holds byte and that accept(position) takes, or
/// kNotFound.
template <class Accept>
[[gnu::always_inline]] inline size_t findByteWhere(ScanText text, size_t from, char byte,
                                                   Accept accept) {
  const auto b = static_cast<unsigned char>(byte);
  auto marks = [b](const char* at) { return bitsOf(blockAt(at) == b); };
  const std::string_view t = text.view;
  TOLVANE_DEBUG_CHECK(from <= t.size());
  for (ScanText stretch = text;;) {
    // A stretch short of the text's end is whole blocks, which need no room behind them.
    const size_t end =
        t.size() - from > kNearBlocks * kBlockSize ? from + kNearBlocks * kBlockSize : t.size();
    stretch.view = {t.data(), end};
    if (size_t p = firstFound(stretch, from, marks, accept); p != kNotFound || end == t.size())
      return p;
    from = t.find(byte, end);
    if (from == kNotFound) return kNotFound;
  }
}

/// The first position from from on that holds byte, or kNotFound: a block at a time all the
/// way, as most such searches end near where they start.
[[gnu::always_inline]] inline size_t findByte(ScanText text, size_t from, char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return firstMarked(text, from, [b](const char* at) { return bitsOf(blockAt(at) == b); });
}

/// The first position from from on that holds a or b, or kNotFound.
[[gnu::always_inline]] inline size_t findEitherOf(ScanText text, size_t from, char a, char b) {
  const auto ua = static_cast<unsigned char>(a), ub = static_cast<unsigned char>(b);
  return firstMarked(text, from, [ua, ub](const char* at) {
    ByteBlock block = blockAt(at);
    return bitsOf((block == ua) | (block == ub));
  });
}

/// The first position from from on that holds another byte than byte, or kNotFound.
inline size_t findOtherThan(ScanText text, size_t from, char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return firstMarked(text, from, [b](const char* at) { return bitsOf(blockAt(at) != b); });
}

/// Whether text holds a byte below limit.
inline bool holdsByteBelow(ScanText text, unsigned char limit) {
  return firstMarked(text, 0, [limit](const char* at) { return bitsOf(blockAt(at) < limit); }) !=
         kNotFound;
}

/// The first position from from on that holds neither a digit nor a blank or TAB, or kNotFound.
inline size_t findOtherThanDigitsAndBlanks(ScanText text, size_t from) {
  return firstMarked(text, from, [](const char* at) {
    ByteBlock block = blockAt(at);
    // A digit is a byte whose distance from '0', which wraps below it, is at most 9.
    return bitsOf((block - '0' > 9) & (block != ' ') & (block != '\t'));
  });
}

/// Whether text holds word at p, whose first known bytes are known to match.
inline bool wordAt(std::string_view text, size_t p, std::string_view word, size_t known = 0) {
  TOLVANE_DEBUG_CHECK(p <= text.size() && text.substr(p, known) == word.substr(0, known));
  if (text.size() - p < word.size()) return false;
  for (size_t k = known; k < word.size(); ++k)
    if (text[p + k] != word[k]) return false;
  return true;
}

/// c with A to Z made small letters; every other byte as it is.
constexpr char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether text holds word (no capitals in it) at p with its letters in either case, the first
/// known bytes known to match.
inline bool wordInEitherCaseAt(std::string_view text, size_t p, std::string_view word,
                               size_t known = 0) {
  TOLVANE_DEBUG_CHECK(p <= text.size() && known <= word.size() && text.size() - p >= known &&
                      std::equal(word.begin(), word.begin() + known, text.begin() + p,
                                 [](char w, char t) { return lowerAscii(t) == w; }));
  if (text.size() - p < word.size()) return false;
  for (size_t k = known; k < word.size(); ++k)
    if (lowerAscii(text[p + k]) != word[k]) return false;
  return true;
}

/// The first position from from on where word (at least one byte) stands, or kNotFound. Its
/// first two bytes are looked for a block at a time, the rest compared where both fit. The
/// searches are inlined: a call costs about what a short line's search does.
[[gnu::always_inline]] inline size_t findWord(ScanText text, size_t from, std::string_view word) {
  TOLVANE_DEBUG_CHECK(!word.empty());
  const auto first = static_cast<unsigned char>(word[0]);
  if (word.size() == 1)
    return firstMarked(text, from,
                       [first](const char* at) { return bitsOf(blockAt(at) == first); });
  const auto second = static_cast<unsigned char>(word[1]);
  return firstFound<1>(
      text, from,
      [first, second](const char* at) {
        return bitsOf((blockAt(at) == first) & (blockAt(at + 1) == second));
      },
      [bytes = text.view, word](size_t p) { return wordAt(bytes, p, word, 2); });
}

/// The first position from from on that holds one of kBytes and that accept(position) takes,
/// or kNotFound.
template <char... kBytes, class Accept>
[[gnu::always_inline]] inline size_t findAnyOf(ScanText text, size_t from, Accept accept) {
  return firstFound(
      text, from,
      [](const char* at) {
        ByteBlock block = blockAt(at);
        return bitsOf(((block == static_cast<unsigned char>(kBytes)) | ...));
      },
      accept);
}

/// A run of decimal digits: how many, and their value modulo 65536 (the line number they
/// name); for a run of at most nine digits also their value.
struct DigitRun {
  size_t length;
  uint16_t number;
  uint32_t value = 0;
};

/// The run of digits at p of text (none when p holds no digit). Where eight bytes are left, a
/// run shorter than that is found and summed in those eight at once, in place of a step per
/// digit; else digit by digit. Always inlined: a call costs more than most runs.
[[gnu::always_inline]] inline DigitRun digitRunAt(std::string_view text, size_t p) {
  TOLVANE_DEBUG_CHECK(p <= text.size());
  const char* bytes = text.data();
  if (text.size() - p >= 8) {
    uint64_t eight;
    std::memcpy(&eight, bytes + p, 8);
    // A digit becomes its value 0 to 9; any other byte has its high bit set, or comes to 128
    // or more when 118 is added to its other bits.
    uint64_t values = eight ^ 0x3030303030303030;
    uint64_t notDigit =
        (((values & 0x7F7F7F7F7F7F7F7F) + 0x7676767676767676) | values) & 0x8080808080808080;
    if (notDigit != 0) {
      auto length = static_cast<size_t>(std::countr_zero(notDigit)) / 8;
      if (length == 0) return {0, 0, 0};
      // The run moved up to the high bytes, the zero bytes below it standing for leading zeros
      // (the first digit lies lowest, as in memory); then neighbours, pairs and fours are
      // joined with one multiplication each.
      uint64_t v = values << (64 - 8 * length);
      v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
      v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
      v = (v * 10000 + (v >> 32)) & 0xFFFFFFFF;
      return {length, static_cast<uint16_t>(v & 0xFFFF), static_cast<uint32_t>(v)};
    }
  }
  // Unsigned arithmetic wraps modulo 2^32, a multiple of 65536, so the sum is cut once.
  size_t q = p;
  uint32_t value = 0;
  for (; q < text.size() && isDigit(bytes[q]); ++q)
    value = value * 10 + static_cast<uint32_t>(bytes[q] - '0');
  return {q - p, static_cast<uint16_t>(value & 0xFFFF), value};
}

}  // namespace tolvane
