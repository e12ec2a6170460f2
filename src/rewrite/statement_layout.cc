#include "rewrite/statement_layout.h"

#include <array>
#include <string_view>
#include <vector>

#include "text/word_lists.h"

namespace tolvane {

namespace {

bool itemMatches(std::string_view statement, std::string_view item) {
  // An item ending in "~" is matched by its start alone; any other by the whole item followed
  // by a blank or the statement's end. The words are short: compared here, not by a call.
  bool startOnly = item.back() == '~';
  size_t length = item.size() - (startOnly ? 1 : 0);
  if (statement.size() < length) return false;
  for (size_t k = 0; k < length; ++k)
    if (statement[k] != item[k]) return false;
  return startOnly || statement.size() == length || statement[length] == ' ';
}

// The first bytes of the block words: a statement that starts with another is neither.
constexpr std::array<bool, 256> kBlockWordStarts = [] {
  std::array<bool, 256> starts{};
  for (std::string_view word : kBlockOpeners) starts[static_cast<unsigned char>(word[0])] = true;
  for (std::string_view word : kBlockClosers) starts[static_cast<unsigned char>(word[0])] = true;
  return starts;
}();

// A statement is tried only against the items of each block list that begin with its first
// byte, in list order.
using ItemsByFirstByte = std::array<std::vector<std::string_view>, 256>;

template <size_t N>
ItemsByFirstByte byFirstByte(const std::string_view (&list)[N]) {
  ItemsByFirstByte items;
  for (std::string_view item : list) items[static_cast<unsigned char>(item[0])].push_back(item);
  return items;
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
  requireTextLength(static_cast<long long>(width + text.size()));
  return width;
}

}  // namespace

void writeIndented(RunState& run, std::string_view text) {
  run.files.writeIndentedLine(kOutputFile, indentWidth(run, text, 1), '\t', text);
  if (run.displayMode) {
    Text& line = run.scratch.shownLine;
    line.assign(indentWidth(run, text, 2), ' ');
    line += text;
    run.console.printLine(line);
  }
}

void writeBlankLine(RunState& run) {
  run.files.writeLine(kOutputFile, {});
  if (run.displayMode) run.console.printLine({});
}

StatementKind classifyStatement(std::string_view statementText) {
  StatementKind kind;
  if (statementText.empty() || !kBlockWordStarts[static_cast<unsigned char>(statementText[0])])
    return kind;
  static const ItemsByFirstByte openers = byFirstByte(kBlockOpeners);
  static const ItemsByFirstByte closers = byFirstByte(kBlockClosers);
  auto first = static_cast<unsigned char>(statementText[0]);
  for (std::string_view item : openers[first]) {
    if (!itemMatches(statementText, item)) continue;
    // A one-line function definition opens no block.
    if (item == "def fn~" && statementText.find('=') != std::string_view::npos) continue;
    kind.opener = true;
    break;
  }
  for (std::string_view item : closers[first]) {
    if (itemMatches(statementText, item)) {
      kind.closer = true;
      break;
    }
  }
  return kind;
}

void writeStatements(RunState& run, const Text& codeText, const Text& scanText) {
  size_t start = 0;
  while (start < scanText.size()) {
    // A run of colons, common enough, gives empty statements without a search.
    size_t colon = scanText[start] == ':' ? start : scanText.find(':', start);
    size_t end = colon == Text::npos ? scanText.size() : colon;
    size_t first = start, last = end;
    while (first < last && codeText[first] == ' ') ++first;
    while (last > first && codeText[last - 1] == ' ') --last;
    std::string_view statement(codeText.data() + first, last - first);

    StatementKind kind = classifyStatement(statement);
    if (kind.opener && !kind.closer) writeBlankLine(run);
    if (kind.closer) changeLevel(run, -1);
    writeIndented(run, statement);
    if (kind.opener) changeLevel(run, 1);
    if (kind.closer && !kind.opener) writeBlankLine(run);
    start = end + 1;
  }
}

}  // namespace tolvane
