#include "analysis/reference_check.h"

#include "analysis/line_numbers.h"
#include "analysis/lines_left.h"
#include "analysis/source_lines.h"
#include "console/colours.h"
#include "text/case_folding.h"
#include "text/string_literals.h"
#include "text/tails.h"
#include "text/word_lists.h"

namespace tolvane {

namespace {

std::string_view digitsOf(std::string_view line, const Reference& r) {
  return line.substr(r.start, r.length);
}

// The reports of a line come keyword by keyword, each keyword's in text order.
void reportUndefined(RunState& run, std::string_view line, const std::vector<Reference>& found) {
  Console& console = run.console;
  checkTextOf(line, run.scratch.checkText);
  for (uint8_t k = 0; k < std::size(kReferenceKeywords); ++k) {
    for (const Reference& r : found) {
      if (r.keyword != k || findLineIndex(run, r.number)) continue;
      console.setColour(kWarningColour);
      console.printText("Undefined line number (");
      console.printText(digitsOf(line, r));
      console.printText(") in ");
      console.printText(kReferenceKeywords[k]);
      console.printLine(":");
      console.printLine(run.scratch.checkText);
      ++run.referenceErrors;
    }
  }
}

}  // namespace

void checkLine(RunState& run, std::string_view line) {
  LineScratch& scratch = run.scratch;
  auto i = static_cast<size_t>(run.lineIndex);
  // Line i owns the kept references from firstKeptReference[i] up to, not including,
  // firstKeptReference[i + 1]; equal entries mean none.
  run.firstKeptReference[i] = static_cast<uint32_t>(run.keptReferences.size());
  scratch.references.clear();
  findReferences(line, scratch.references);
  bool undefined = false;
  for (const Reference& r : scratch.references) {
    // Numbers are compared modulo 65536: 65546 is looked up as 10.
    std::optional<int> j = findLineIndex(run, r.number);
    if (!j) {
      undefined = true;
      continue;
    }
    // Numbering tests only for non-zero, so marking a line twice changes nothing.
    run.labelOf[static_cast<size_t>(*j)] = -1;
    run.keptReferences.add({r.start, r.length, *j, r.keyword});
  }
  run.firstKeptReference[i + 1] = static_cast<uint32_t>(run.keptReferences.size());
  if (undefined) reportUndefined(run, line, scratch.references);
}

void checkTextOf(std::string_view line, Text& text) {
  text.clear();
  // Each literal, both quotes included, becomes "<>", and an unclosed one takes the rest of
  // the line.
  walkLiterals(
      line,
      [&](size_t from, size_t end) {
        size_t at = text.size();
        text.resize(at + (end - from));
        copyFoldedWithBlanks(line.data() + from, end - from, text.data() + at);
      },
      [&](size_t, size_t) { text += "<>"; });
  // Cut behind the first "data" of the tail that no code follows: the code a reference may
  // stand in is shown whole.
  size_t tail = walkTails(text, [](size_t, size_t) {});
  if (tail == kNoTail) return;
  if (size_t data = text.find("data", tail); data != Text::npos) text.resize(data + 4);
}

void checkReferences(RunState& run) {
  run.keptReferences.clear();
  // The shared lineIndex does the counting because checkLine and showLinesLeft read it.
  for (run.lineIndex = 0; run.lineIndex <= run.lastLineIndex; ++run.lineIndex) {
    checkLine(run, readSourceLine(run, run.scratch.raw));
    showLinesLeft(run);
  }
}

}  // namespace tolvane
