#include "rewrite/line_conversion.h"

#include <optional>

#include "analysis/labels.h"
#include "analysis/lines_left.h"
#include "analysis/source_lines.h"
#include "rewrite/if_expansion.h"
#include "rewrite/line_preparation.h"
#include "rewrite/next_splitting.h"
#include "rewrite/reference_rewriting.h"
#include "rewrite/statement_layout.h"
#include "text/short_bytes.h"

namespace tolvane {

namespace {

void pauseOnSpaceBar(Console& console) {
  if (console.pollKey() != " ") return;
  while (console.pollKey() != " ")
    if (!console.waitForKey()) return;  // no key can come any more
}

void writeLabelLine(RunState& run, LineOutput& out, int label) {
  // The name as the numbering spelt it, when it did.
  std::optional<LabelName> room;
  std::string_view name = labelName(run, label, room).substr(0, 31);  // a name is a few bytes
  char line[32];
  copyShort(line, name.data(), name.size());
  line[name.size()] = ':';
  std::string_view labelLine(line, name.size() + 1);
  out.writeLine({});
  out.writeLine(labelLine);
  if (run.displayMode) {
    run.console.printLine({});
    run.console.printLine(labelLine);
  }
}

}  // namespace

void convertLine(RunState& run) {
  Console& console = run.console;
  std::string_view raw = readSourceLine(run, run.scratch.raw);
  if (run.displayMode) {
    console.setColour(kEchoInColour);
    console.printLine(raw);
    console.setColour(kEchoOutColour);
  }
  // The new file is looked up once a line, not for each line written.
  LineOutput& out = run.files.output(kOutputFile);
  if (int label = run.labelOf[static_cast<size_t>(run.lineIndex)]; label > 0)
    writeLabelLine(run, out, label);
  LineScratch& scratch = run.scratch;
  PreparedLine& line = scratch.line;
  prepareLine(raw, line);
  // The labels put in for references hold none of the words the IF and NEXT searches look
  // for, so these search the line as prepared, and both copies are made anew once. Most lines
  // hold neither word, which the preparation has told.
  scratch.ifEdits.clear();
  if (line.mayHoldIf)
    findIfEdits(line.scan(), scratch.ifEdits,
                run.numberedProgram ? ThenAtTheEnd::kEmptyPart : ThenAtTheEnd::kOpensBlock);
  const LineEdits* edits = &scratch.ifEdits;
  if (line.mayHoldNext) {
    findNextEdits(line.scan(), scratch.ifEdits, scratch.statementEdits);
    edits = &scratch.statementEdits;
  }
  rewriteReferences(run, line, *edits);
  if (!line.cuts.empty()) [[unlikely]]
    for (const Text& data : line.dataTails) writeIndented(run, out, data);
  if (!line.tailText.empty()) writeIndented(run, out, line.tailText);
  writeStatements(run, out, line.code(), line.scan());

  console.setColour(kHeadingColour);
  showLinesLeft(run);
  if (run.displayMode) pauseOnSpaceBar(console);
}

}  // namespace tolvane
