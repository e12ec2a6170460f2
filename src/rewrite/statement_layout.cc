#include "rewrite/statement_layout.h"

#include <array>
#include <string_view>
#include <vector>

#include "text/word_lists.h"

namespace tolvane {

namespace {

bool itemMatches(std::string_view statement, const Text& item) {
  // An item ending in "~" is matched by its start alone; any other by the whole item followed
  // by a blank or the statement's end. Every item ends in a letter (before any "~"), so a
  // statement shorter than that cannot match even padded with blanks.
  bool startOnly = item.back() == '~';
  std::string_view word(item.data(), startOnly ? item.size() - 1 : item.size());
  if (!statement.starts_with(word)) return false;
  return startOnly || statement.size() == word.size() || statement[word.size()] == ' ';
}

// The sentinel that ends every word list.
bool isListEnd(const Text& item) { return item.size() == 1 && item[0] == '*'; }

// Every item begins with a letter; a statement is tried only against the items of each block
// list that begin with its first byte, in list order.
struct BlockItems {
  std::array<std::vector<const Text*>, 256> openers, closers;
};

const BlockItems& blockItems() {
  static const BlockItems items = [] {
    BlockItems table;
    auto read = [](WordList list, std::array<std::vector<const Text*>, 256>& byFirstByte) {
      restoreData(list);
      for (const Text* item = &readData(); !isListEnd(*item); item = &readData())
        byFirstByte[static_cast<unsigned char>((*item)[0])].push_back(item);
    };
    read(WordList::kBlockOpeners, table.openers);
    read(WordList::kBlockClosers, table.closers);
    return table;
  }();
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
    Text& line = run.outputLine;  // kept from line to line, so it is not allocated each time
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
  if (statementText.empty()) return kind;
  const BlockItems& items = blockItems();
  auto first = static_cast<unsigned char>(statementText[0]);
  for (const Text* item : items.openers[first]) {
    if (!itemMatches(statementText, *item)) continue;
    // A one-line function definition opens no block.
    if (*item == "def fn~" && statementText.find('=') != std::string_view::npos) continue;
    kind.opener = true;
    break;
  }
  for (const Text* item : items.closers[first]) {
    if (itemMatches(statementText, *item)) {
      kind.closer = true;
      break;
    }
  }
  return kind;
}

void writeStatements(RunState& run, const Text& codeText, const Text& scanText) {
  size_t start = 0;
  while (start < scanText.size()) {
    size_t colon = scanText.find(':', start);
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
