#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/label_form.h"
#include "analysis/line_scratch.h"
#include "console/console.h"
#include "files/line_files.h"
#include "text/debug_check.h"
#include "text/text.h"
#include "text/word_lists.h"

namespace tolvane {

/// The largest number of source lines a run takes.
inline constexpr int kMaxSourceLines = 8000;
// A line index, and a label number (one per line at most), is kept in an int16_t.
static_assert(kMaxSourceLines + 1 <= INT16_MAX, "line indices and label numbers fit in 16 bits");
/// The file number of the input.
inline constexpr int kInputFile = 1;
/// The file number of the output.
inline constexpr int kOutputFile = 2;

/// A reference Pass 2 checked, kept for Pass 3 to rewrite, in six bytes: a hostile file holds
/// a hundred thousand of them. Its line index and its keyword's index share 16 bits, the
/// keyword in the low kKeywordBits.
struct KeptReference {
  /// As many bits as the keywords' indices need: a keyword more may take one more.
  static constexpr int kKeywordBits = std::bit_width(std::size(kReferenceKeywords) - 1);
  static_assert((kMaxSourceLines << kKeywordBits | ((1 << kKeywordBits) - 1)) <= UINT16_MAX,
                "too many reference keywords for a line index and a keyword in 16 bits");

  KeptReference() = default;
  KeptReference(TextPosition digitsAt, TextPosition digitCount, int lineIndex, uint8_t keywordIndex)
      : start(digitsAt),
        length(digitCount),
        lineAndKeyword(static_cast<uint16_t>(lineIndex << kKeywordBits | keywordIndex)) {
    TOLVANE_DEBUG_CHECK(lineIndex >= 0 && lineIndex <= kMaxSourceLines);
    TOLVANE_DEBUG_CHECK(keywordIndex < std::size(kReferenceKeywords));
  }
  /// The line it names.
  int line() const { return lineAndKeyword >> kKeywordBits; }
  /// Its keyword's index in kReferenceKeywords.
  uint8_t keyword() const {
    return static_cast<uint8_t>(lineAndKeyword & ((1u << kKeywordBits) - 1));
  }

  /// Where its digits stand in the source line (0-based) and how many there are.
  TextPosition start, length;
  uint16_t lineAndKeyword;
};
static_assert(sizeof(KeptReference) == 6);

/// The kept references, in pieces of a fixed size: growing never copies, nor holds an old copy
/// beside a new one.
class KeptReferences {
 public:
  void clear() { pieces_.clear(), size_ = 0, next_ = pieceEnd_ = nullptr; }
  size_t size() const { return size_; }
  /// Adds at the free place of the last piece, held apart, so that an add compares two pointers.
  void add(const KeptReference& r) {
    if (next_ == pieceEnd_) addPiece();
    *next_++ = r;
    ++size_;
  }
  const KeptReference& operator[](size_t i) const {
    TOLVANE_DEBUG_CHECK(i < size_);
    return (*pieces_[i / kPiece])[i % kPiece];
  }
  /// The references from first on that stand together in one piece, up to last at most.
  std::span<const KeptReference> together(size_t first, size_t last) const {
    TOLVANE_DEBUG_CHECK(first < last && first < size_);
    return {&(*this)[first], std::min(last - first, kPiece - first % kPiece)};
  }

 private:
  static constexpr size_t kPiece = 4096;
  using Piece = std::array<KeptReference, kPiece>;
  void addPiece() {
    pieces_.push_back(std::make_unique_for_overwrite<Piece>());
    next_ = pieces_.back()->data();
    pieceEnd_ = next_ + kPiece;
  }

  std::vector<std::unique_ptr<Piece>> pieces_;
  size_t size_ = 0;
  KeptReference* next_ = nullptr;
  KeptReference* pieceEnd_ = nullptr;
};

/// Everything the passes share, for the life of one run.
struct RunState {
  RunState(LineFiles& lineFiles, Console& screenAndKeys)
      : files(lineFiles), console(screenAndKeys) {}

  LineFiles& files;
  Console& console;
  Text inputFileName, outputFileName;
  /// The same names as the user typed them (before upper-casing, or a prompt's answer in the
  /// user's own characters): the spelling handed to the file system first.
  Text typedInputName, typedOutputName;
  /// "/D": echo every line and pause on the space bar.
  bool displayMode = false;
  /// The line number (modulo 65536) of each line of the program, in its order (see fileLineOf).
  std::array<uint16_t, kMaxSourceLines + 1> lineNumbers{};
  /// Number of source lines minus 1.
  int lastLineIndex = -1;
  /// Every line that holds more than blanks begins with a line number the interpreter takes (0
  /// to 65529): the file is a program of the line-numbered interpreter (found by Pass 1).
  bool numberedProgram = false;
  /// For a numbered program whose lines are not in ascending order: per line of the program, as
  /// the interpreter's loader makes it (in number order, the last of two lines with one number),
  /// its index in the file. Empty when the program's lines are the file's own, in file order.
  std::vector<int16_t> fileLineOf;
  /// With fileLineOf: every line of the file, read once by each later pass, and that pass.
  std::vector<Text> fileLines;
  int fileLinesPass = -1;
  /// For each line number, the first line carrying it, or -1 (built after Pass 1).
  std::vector<int16_t> firstLineOf;
  /// Undefined references found by Pass 2.
  int referenceErrors = 0;
  /// Per line: 0, -1 when referenced (Pass 2), then its label number.
  std::array<int16_t, kMaxSourceLines + 1> labelOf{};
  /// The label number the next referenced line gets; labels + 1 after numbering.
  int nextLabelNumber = 1;
  /// Digits every label number is written with.
  int labelDigits = 1;
  /// Per label number, "goto " and its name (kLabelLetter and labelDigits digits), spelt once by
  /// the numbering; Pass 3 writes one for every reference.
  std::vector<SpeltLabel> labelNames;
  /// Block depth of Pass 3.
  int indentLevel = 1;
  /// The line in hand.
  int lineIndex = 0;
  /// Which pass is running, for the note of an untrapped failure (0: none).
  int pass = 0;
  /// The file whose name a prompt asks for ("input", "output"), for the same note; none between
  /// the prompts.
  const char* askedName = nullptr;
  /// Every reference of the file that Pass 2 checked, line after line, each line's in text order.
  KeptReferences keptReferences;
  /// Per line: the index of its first kept reference; one entry more for the end of the last.
  std::array<uint32_t, kMaxSourceLines + 2> firstKeptReference{};
  static_assert(uint64_t{kMaxSourceLines + 1} * kMaxTextLength <= UINT32_MAX,
                "a reference takes a byte of its line at least: their count fits in 32 bits");
  /// Per line: joining GO TO and GO SUB changes it (found in Pass 1). For a program in number
  /// order every line is noted, so that each is read through readInNumberOrder, and the notes of
  /// the file's lines stand in joinedFileLines.
  std::bitset<kMaxSourceLines + 1> joinedLines, joinedFileLines;
  /// The room the per-line work reuses.
  LineScratch scratch;
  /// True once the new file has replaced its target: whatever fails after that, the run is done.
  bool outputReplaced = false;
};

/// Closes every file (an output still open is discarded) and ends the run with status.
[[noreturn]] void endProgram(RunState& run, int status);
/// The note of a stop about the file typedName names: "NAME: words", the name as it reached the
/// file system, escaped (like all of it) so that it stays one line and acts on no terminal.
Text fileStopNote(const Text& typedName, std::string_view words);

}  // namespace tolvane
