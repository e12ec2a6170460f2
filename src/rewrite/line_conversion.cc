#include "rewrite/line_conversion.h"

#include "analysis/labels.h"
#include "analysis/lines_left.h"
#include "rewrite/if_expansion.h"
#include "rewrite/line_preparation.h"
#include "rewrite/next_splitting.h"
#include "rewrite/reference_rewriting.h"
#include "rewrite/statement_layout.h"

namespace tolvane {

namespace {

void pauseOnSpaceBar(Console& console) {
  if (console.pollKey() != " ") return;
  while (console.pollKey() != " ")
    if (!console.waitForKey()) return;  // no key can come any more
}

}  // namespace

void convertLine(RunState& run) {
  Console& console = run.console;
  // Kept from line to line, so their room is not allocated each time.
  static Text raw;
  static PreparedLine line;
  run.files.readLine(kInputFile, raw);
  if (run.displayMode) {
    console.setColour(kEchoInColour);
    console.printLine(raw);
    console.setColour(kEchoOutColour);
  }
  int label = run.labelOf[static_cast<size_t>(run.lineIndex)];
  if (label > 0) {
    Text labelLine = labelText(run, label) + ":";
    run.files.writeLine(kOutputFile, Text());
    run.files.writeLine(kOutputFile, labelLine);
    if (run.displayMode) {
      console.printLine(Text());
      console.printLine(labelLine);
    }
  }
  prepareLine(raw, line);
  rewriteReferences(run, line.codeText, line.scanText);
  expandIfs(line.codeText, line.scanText);
  splitNextLists(line.codeText, line.scanText);
  if (!line.tailText.empty()) writeIndented(run, line.tailText);
  writeStatements(run, line.codeText, line.scanText);

  console.setColour(kHeadingColour);
  showLinesLeft(run);
  if (run.displayMode) pauseOnSpaceBar(console);
}

}  // namespace tolvane
