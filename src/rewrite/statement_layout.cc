#include "rewrite/statement_layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "text/byte_scan.h"
#include "text/word_lists.h"

namespace tolvane {

namespace {

// One item of the block lists: a word, matched whole (followed by a blank or the statement's
// end) unless the item ends in "~", when its start alone matches.
struct BlockWord {
  std::string_view word;
  bool startOnly = false;
  bool opener = false;
  bool closer = false;
  // "if" is also followed by any byte but a letter: IF(A)THEN opens a block as IF A THEN does.
  bool notLetterBehind = false;
};

// Both block lists as one table, an item of both once, the items grouped by first byte: those
// beginning with byte b stand from start[b] to start[b + 1]. A statement is tried only against
// the words that begin with its own first byte.
struct BlockWords {
  std::array<BlockWord, std::size(kBlockOpeners) + std::size(kBlockClosers)> words{};
  std::array<uint8_t, 257> start{};
};

constexpr BlockWords kBlockWords = [] {
  std::array<BlockWord, std::size(kBlockOpeners) + std::size(kBlockClosers)> merged{};
  size_t count = 0;
  auto add = [&](std::string_view item, bool opener) {
    bool startOnly = item.back() == '~';
    std::string_view word = item.substr(0, item.size() - (startOnly ? 1 : 0));
    size_t k = 0;
    while (k < count && !(merged[k].word == word && merged[k].startOnly == startOnly)) ++k;
    if (k == count) merged[count++] = BlockWord{word, startOnly, false, false, word == "if"};
    (opener ? merged[k].opener : merged[k].closer) = true;
  };
  // The closers first: "end if", which every IF split over lines ends with, is then tried
  // before the other words of its byte. The order changes nothing else (see below).
  for (std::string_view item : kBlockClosers) add(item, false);
  for (std::string_view item : kBlockOpeners) add(item, true);
  BlockWords table;
  uint8_t placed = 0;
  for (size_t b = 0; b < 256; ++b) {
    table.start[b] = placed;
    for (size_t k = 0; k < count; ++k)
      if (static_cast<unsigned char>(merged[k].word[0]) == b) table.words[placed++] = merged[k];
  }
  table.start[256] = placed;
  return table;
}();

// The first byte is known to match (wordAt checks it).
bool wordMatches(std::string_view statement, const BlockWord& item) {
  std::string_view word = item.word;
  if (!wordAt(statement, 0, word, 1)) return false;
  return item.startOnly || statement.size() == word.size() || statement[word.size()] == ' ' ||
         (item.notLetterBehind && !isLetter(statement[word.size()]));
}

// The number of colons from position from on.
size_t colonsFrom(ScanText text, size_t from) {
  return std::min(findOtherThan(text, from, ':'), text.view.size()) - from;
}

// The first colon at or after from in text, or its length.
size_t colonFrom(ScanText text, size_t from) {
  return std::min(findByte(text, from, ':'), text.view.size());
}

void changeLevel(RunState& run, int by) {
  int level = run.indentLevel + by;
  if (level > 32767 || level < -32768) throw Failure(kOverflow);
  run.indentLevel = level;
}

// The blanks or TABs in front of a statement: blocks deeper than 0 are indented; at 0 and below
// a line stands in column 1.
size_t indentWidth(const RunState& run, std::string_view text, int perLevel) {
  size_t width = run.indentLevel > 0 ? static_cast<size_t>(run.indentLevel) * perLevel : 0;
  if (width + text.size() > static_cast<size_t>(kMaxTextLength)) throw Failure(kStringTooLong);
  return width;
}

// Display mode shows each line written, indented by two blanks a level.
[[gnu::noinline]] void echoIndented(RunState& run, std::string_view text) {
  Text& line = run.scratch.shownLine;
  line.assign(indentWidth(run, text, 2), ' ');
  line += text;
  run.console.printLine(line);
}

// Inline, as every statement is written through it.
[[gnu::always_inline]] inline void writeAtDepth(RunState& run, LineOutput& out,
                                                std::string_view text) {
  out.writeIndentedLine(indentWidth(run, text, 1), '\t', text);
  if (run.displayMode) echoIndented(run, text);
}

void writeBlankLine(RunState& run, LineOutput& out) {
  out.writeLine({});
  if (run.displayMode) run.console.printLine({});
}

// No statement matches two items: a word matched by its start begins no other, nor does any
// word followed by a blank. So the first item that matches is the only one.
constexpr bool kItemsMatchApart = [] {
  for (const BlockWord& a : kBlockWords.words)
    for (const BlockWord& b : kBlockWords.words) {
      if (&a == &b || a.word.empty() || b.word.size() <= a.word.size()) continue;
      char behind = b.word[a.word.size()];
      if (b.word.starts_with(a.word) &&
          (a.startOnly || behind == ' ' || (a.notLetterBehind && !isLetter(behind))))
        return false;
    }
  return true;
}();
static_assert(kItemsMatchApart);

// A one-line function definition opens no block.
[[gnu::noinline]] bool isOneLineDefinition(std::string_view statement) {
  return statement.find('=') != std::string_view::npos;
}

// The kind of a statement that begins with a byte some block word begins with.
StatementKind blockWordKind(std::string_view statement) {
  auto first = static_cast<unsigned char>(statement[0]);
  for (size_t k = kBlockWords.start[first]; k < kBlockWords.start[first + 1]; ++k) {
    const BlockWord& item = kBlockWords.words[k];
    if (!wordMatches(statement, item)) continue;
    if (item.word == "def fn" && isOneLineDefinition(statement)) return {};
    return {item.opener, item.closer};
  }
  return {};
}

// Most statements begin with a byte no block word begins with: those are told apart here,
// without a call.
[[gnu::always_inline]] inline StatementKind kindOf(std::string_view statement) {
  if (statement.empty()) return {};
  auto first = static_cast<unsigned char>(statement[0]);
  if (kBlockWords.start[first] == kBlockWords.start[first + 1]) return {};
  return blockWordKind(statement);
}

}  // namespace

void writeIndented(RunState& run, LineOutput& out, std::string_view text) {
  writeAtDepth(run, out, text);
}

StatementKind classifyStatement(std::string_view statementText) { return kindOf(statementText); }

void writeStatements(RunState& run, LineOutput& out, const PreparedLine& line) {
  const std::string_view code = line.code(), scan = line.scan();
  const ScanText searched = line.searchedScan();
  size_t start = 0;
  while (start < scan.size()) {
    if (scan[start] == ':') {
      // A run of colons, common enough, gives as many empty statements: lines of the indent.
      size_t colons = colonsFrom(searched, start);
      size_t width = indentWidth(run, {}, 1);
      if (!run.displayMode) {
        out.writeIndentLines(colons, width, '\t');
      } else {
        for (size_t i = 0; i < colons; ++i) {
          out.writeIndentedLine(width, '\t', {});
          echoIndented(run, {});
        }
      }
      start += colons;
      continue;
    }
    size_t end = colonFrom(searched, start);
    size_t first = start, last = end;
    // Blanks of the code, not those inside a literal left open at the line's end.
    while (first < last && scan[first] == ' ') ++first;
    while (last > first && scan[last - 1] == ' ') --last;
    std::string_view statement(code.data() + first, last - first);

    StatementKind kind = kindOf(statement);
    if (kind.opener && !kind.closer) writeBlankLine(run, out);
    if (kind.closer) changeLevel(run, -1);
    writeAtDepth(run, out, statement);
    if (kind.opener) changeLevel(run, 1);
    if (kind.closer && !kind.opener) writeBlankLine(run, out);
    start = end + 1;
  }
}

}  // namespace tolvane
