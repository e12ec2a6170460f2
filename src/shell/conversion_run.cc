#include "shell/conversion_run.h"

#include "analysis/labels.h"
#include "analysis/line_numbers.h"
#include "analysis/lines_left.h"
#include "analysis/reference_check.h"
#include "files/input_buffer.h"
#include "files/stored_program.h"
#include "process/break_request.h"
#include "process/process.h"
#include "process/standard_streams.h"
#include "rewrite/line_conversion.h"
#include "shell/command_line.h"
#include "text/escaped_text.h"

namespace tolvane {

namespace {

constexpr const char* kPublisherNotice = "Copyright (c) 2026 The Tolvane developers, MIT licence";

// "words: reason", or the words alone when no reason is known.
Text withReason(Text words, const std::string& reason) {
  if (!reason.empty()) words += ": " + reason;
  return words;
}

// The stop of a file the run cannot use: what is wrong with it, and on standard error which
// file and why. A name may hold any byte, so the note is escaped to stay one line.
[[noreturn]] void stopAtFile(RunState& run, const Text& typedName, const char* wrong,
                             const std::string& reason) {
  run.console.setColour(kWarningColour);
  run.console.printLine(Text("          ERROR: ") + wrong);
  run.console.printLine("          Aborting conversion.");
  run.console.noteStop(fileStopNote(typedName, withReason(wrong, reason)));
  endProgram(run, kExitStopped);
}

[[noreturn]] void cannotOpenInput(RunState& run, const Failure& failure) {
  stopAtFile(run, run.typedInputName, "Cannot open input file", failure.reason());
}

[[noreturn]] void cannotCreateOutput(RunState& run, const Failure& failure) {
  stopAtFile(run, run.typedOutputName, "Cannot create output file", failure.reason());
}

void openInput(RunState& run) {
  try {
    run.files.openInput(FileName(run.inputFileName, run.typedInputName), kInputFile);
  } catch (const Failure& failure) {
    cannotOpenInput(run, failure);
  }
}

// From Pass 1 on a Ctrl+C is the run's to take, until the run ends, whichever way it ends: a break
// asked later comes too late, and the process, or the next run in it, starts without one.
class BreaksOfTheRun {
 public:
  BreaksOfTheRun() noexcept { takeBreaksInTheRun(true); }
  ~BreaksOfTheRun() { end(); }
  BreaksOfTheRun(const BreaksOfTheRun&) = delete;
  BreaksOfTheRun& operator=(const BreaksOfTheRun&) = delete;
  void end() noexcept {
    takeBreaksInTheRun(false);
    clearBreak();
  }
};

// Between the lines of a pass no line is in hand, and an untrapped failure names the pass alone.
void noLineInHand(RunState& run) { run.lineIndex = -1; }

// A program the interpreter stored in its own form is read as the text it lists for it, so that
// all three passes see that text; a damaged one stops the run before a line is read. The file is
// read only as far as the listing needs.
void readStoredForm(RunState& run) {
  InputBuffer& input = *run.files.keptInput();
  if (input.bytes().empty()) input.grow();
  if (!isStoredProgram(input.bytes())) return;
  noLineInHand(run);  // the program is read before its first line is
  auto readTo = [&input](size_t n) {
    while (input.bytes().size() < n && input.grow()) {
    }
    return input.bytes();
  };
  try {
    input.replace(storedProgramText(readTo));
  } catch (const DamagedProgram& damage) {
    stopAtFile(run, run.typedInputName, damage.what(), {});
  }
}

// The later passes read the bytes Pass 1 kept, so that all three see one version of the file.
void reopenInput(RunState& run) {
  try {
    run.files.reopenInput(kInputFile);
  } catch (const Failure& failure) {
    cannotOpenInput(run, failure);
  }
}

void openOutput(RunState& run) {
  try {
    run.files.openOutput(FileName(run.outputFileName, run.typedOutputName), kOutputFile);
  } catch (const Failure& failure) {
    cannotCreateOutput(run, failure);
  }
}

// Putting the new file in place checks once more that its target has not become the input.
void closeOutput(RunState& run) {
  try {
    run.files.closeFile(kOutputFile);
  } catch (const Failure& failure) {
    if (failure.kind() != kFileAlreadyOpen) throw;
    cannotCreateOutput(run, failure);
  }
}

// The answer to a prompt for the name of file which ("input", "output"), as the run holds it
// and as typed.
void askName(RunState& run, const char* prompt, const char* which, Text& name, Text& typed) {
  run.askedName = which;
  name = run.console.askText(prompt);
  typed = run.console.answerAsTyped(name);
  run.askedName = nullptr;
}

}  // namespace

int runConversion(RunState& run, const CommandLine& commandLine) {
  Console& console = run.console;
  console.setColour(kHeadingColour);
  console.clearScreen();
  console.setColour(kBannerColour);
  console.printLine("Tolvane BASIC file conversion utility, version 2");
  console.printLine(kPublisherNotice);
  console.printLine("");
  console.setColour(kWarningColour);
  console.printLine("NB: The converted file will NOT be readable for the interpreter. Be sure to");
  console.printLine("save the original version if you are not absolutely sure that you never will");
  console.printLine("use the interpreter with this program anymore.");
  console.printLine("");
  console.setColour(kHeadingColour);

  splitFileNames(commandLine.commandText, commandLine.argumentBreaks, run.inputFileName,
                 run.outputFileName);
  splitFileNames(commandLine.typedText, commandLine.argumentBreaks, run.typedInputName,
                 run.typedOutputName);
  if (run.inputFileName.empty())
    askName(run, "Enter name of input file: [*.BAS]  ", "input", run.inputFileName,
            run.typedInputName);
  run.inputFileName = addDefaultExtension(run.inputFileName);
  run.typedInputName = addTypedDefaultExtension(run.typedInputName);
  if (run.outputFileName.empty())
    askName(run, "Enter name of output file: [*.BAS] ", "output", run.outputFileName,
            run.typedOutputName);
  run.outputFileName = addDefaultExtension(run.outputFileName);
  run.typedOutputName = addTypedDefaultExtension(run.typedOutputName);

  run.pass = 1;
  noLineInHand(run);
  BreaksOfTheRun breaks;
  console.printLine("");
  console.printLine("Pass 1 -- Scanning line numbers");
  console.printLine("");
  openInput(run);
  run.lineIndex = 0;  // the first bytes read are the first line's
  readStoredForm(run);
  scanLineNumbers(run);
  noLineInHand(run);
  run.files.closeFile(kInputFile);
  console.printText("Number of lines:");
  console.printNumber(run.lastLineIndex + 1);
  console.printTab(70);
  console.printLine("");
  console.printLine("");

  run.pass = 2;
  console.printLine("Pass 2 -- Checking usage of line numbers");
  startLinesLeft(run);
  for (int i = 0; i <= run.lastLineIndex; ++i) run.labelOf[static_cast<size_t>(i)] = 0;
  run.referenceErrors = 0;
  reopenInput(run);
  checkReferences(run);
  noLineInHand(run);
  run.files.closeFile(kInputFile);
  wipeLinesLeft(run);
  if (run.referenceErrors > 0) {
    console.setColour(kWarningColour);
    console.printNumber(run.referenceErrors);
    console.printLine("error(s) found, aborting conversion.");
    console.noteStop(fileStopNote(run.typedInputName, std::to_string(run.referenceErrors) +
                                                          " error(s) found, aborting conversion."));
    endProgram(run, kExitStopped);
  }

  console.printLine("          Calculating label numbers");
  numberLabels(run);

  run.pass = 3;
  console.printLine("");
  console.printText("Pass 3 -- Creating new file with");
  console.printNumber(run.nextLabelNumber - 1);
  console.printLine("label(s)");
  console.printText("          Each label has");
  console.printNumber(run.labelDigits);
  console.printLine("digit(s).");
  startLinesLeft(run);
  reopenInput(run);
  openOutput(run);
  run.indentLevel = 1;
  RewriteScratch scratch;
  for (run.lineIndex = 0; run.lineIndex <= run.lastLineIndex; ++run.lineIndex)
    convertLine(run, scratch);
  run.files.closeFile(kInputFile);
  closeOutput(run);
  // The new file is in place: the run has finished, and a break asked meanwhile comes too late.
  breaks.end();
  run.outputReplaced = true;
  run.pass = 0;

  wipeLinesLeft(run);
  console.printLine("          Processing finished OK!");
  console.printLine("");
  // The normal end returns: a throw would cost the first unwinding's set-up, in a static binary
  // a sort of the whole frame table.
  run.files.abandonAll();
  return kExitFinished;
}

void reportUntrappedFailure(RunState& run, const char* words, const std::string& reason) noexcept {
  try {
    Console& console = run.console;
    if (console.screen().cursorColumn() != 1) console.printLine("");
    console.setColour(kWarningColour);
    Text where;
    if (run.askedName != nullptr) {
      where = Text(" at the prompt for the ") + run.askedName + " file";
    } else if (run.pass > 0) {
      where = " in Pass " + std::to_string(run.pass);
      if (run.pass == 3 && run.lineIndex > run.lastLineIndex)
        where += ", closing the output file";
      else if (run.lineIndex >= 0)  // between the lines the pass alone says where
        where += ", input line " + std::to_string(run.lineIndex + 1);
    }
    console.printLine(Text(words) + where);
    console.noteStop(escapedText(withReason(Text(words) + where, reason)));
  } catch (...) {
    // The console cannot show it (no memory left for the row).
    writeErrorLine(words);
  }
}

}  // namespace tolvane
