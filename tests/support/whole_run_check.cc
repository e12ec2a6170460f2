#include "support/whole_run_check.h"

#include <map>
#include <new>

#include "console/key_input.h"
#include "console/plain_console.h"
#include "files/stored_program.h"
#include "process/process.h"
#include "shell/start.h"
#include "support/memory_file_system.h"
#include "support/memory_run.h"
#include "support/text_key_input.h"

namespace tolvane::testing {

namespace {

constexpr const char* kInputName = "IN.BAS";
constexpr const char* kOutputName = "OUT.BAS";
constexpr const char* kOlderOutput = "an older output file\r\n";
constexpr const char* kFinished = "          Processing finished OK!";
// The converter's own stops that a run over an existing input can reach.
constexpr const char* kStops[] = {
    "Input file too large (more than 8000 lines): Aborting process",
    "error(s) found, aborting conversion.",
    "ERROR: Damaged program: ",
};
constexpr const char* kTooLong = "String too long";
// Keys for display mode: the space bar pauses, another key is dropped, the space bar goes on.
constexpr const char* kDisplayKeys = " x ";

struct Run {
  int status = -1;
  std::string transcript;
  std::map<std::string, std::string> files;
  std::string screenProblem;
};

Run runOnce(std::string_view bytes, const char* typedTail, const char* keys) {
  Run run;
  MemoryFileSystem fs;
  fs.files[kInputName] = std::string(bytes);
  fs.files[kOutputName] = kOlderOutput;
  TextKeyInput input(keys);
  PlainConsole console(input, [&run](std::string_view line) { run.transcript += line; });
  run.status = testing::startProgramOn(typedTail, console, fs);
  const Screen& screen = console.screen();
  if (screen.rows() != 25 && screen.rows() != 43)
    run.screenProblem = "screen has " + std::to_string(screen.rows()) + " rows";
  else if (screen.cursorRow() < 1 || screen.cursorRow() > screen.windowRows())
    run.screenProblem = "cursor row " + std::to_string(screen.cursorRow()) + " outside the window";
  else if (screen.cursorColumn() < 1 || screen.cursorColumn() > kScreenColumns + 1)
    run.screenProblem = "cursor column " + std::to_string(screen.cursorColumn());
  console.finish();
  run.files = std::move(fs.files);
  return run;
}

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Each transcript row is valid UTF-8 of at most 80 characters, one screen row.
std::string transcriptProblem(const std::string& transcript) {
  size_t glyphs = 0;
  for (size_t i = 0; i < transcript.size();) {
    auto b = static_cast<unsigned char>(transcript[i]);
    if (b == '\n') {
      glyphs = 0;
      ++i;
      continue;
    }
    size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 0;
    if (length == 0 || i + length > transcript.size()) return "transcript is not UTF-8";
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(transcript[i + k]) & 0xC0) != 0x80)
        return "transcript is not UTF-8";
    if (++glyphs > kScreenColumns) return "transcript row longer than the screen";
    i += length;
  }
  if (!transcript.empty() && transcript.back() != '\n') return "transcript ends inside a row";
  return "";
}

// Source bytes CR and LF survive line reading only as LF data with at most one CR right behind
// the LFs, and NUL never does, nor a byte 26 of a text file (a stored program's lines may hold
// it); everything else the converter adds is plain text.
std::string outputProblem(const std::string& out, bool inputHasLineFeed, bool storedInput) {
  if (out.find('\0') != std::string::npos) return "NUL byte in the output";
  if (!storedInput && out.find('\x1a') != std::string::npos) return "byte 26 in the output";
  if (!out.empty() && (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0))
    return "output does not end with CR LF";
  for (size_t i = 0; i < out.size(); ++i) {
    bool lineEnd = out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n';
    if (inputHasLineFeed) {
      if (out[i] == '\r' && !lineEnd && (i == 0 || out[i - 1] != '\n'))
        return "CR in the output that neither ends a line nor follows an LF, at byte " +
               std::to_string(i);
    } else {
      // No LF in the input: every CR and LF of the output is a line end.
      if (out[i] == '\r' && !lineEnd) return "lone CR in the output at byte " + std::to_string(i);
      if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r'))
        return "lone LF in the output at byte " + std::to_string(i);
    }
  }
  return "";
}

// The text the passes read: a stored program's listing, or the bytes themselves.
std::string textRead(std::string_view bytes) {
  if (isStoredProgram(bytes)) {
    try {
      return storedProgramText(bytes);
    } catch (const DamagedProgram&) {
      return "";
    }
  }
  return std::string(bytes);
}

// What one run must show on its own.
std::string runProblem(const Run& run, std::string_view bytes, bool displayMode) {
  const std::string text = textRead(bytes);
  if (!run.screenProblem.empty()) return run.screenProblem;
  if (std::string p = transcriptProblem(run.transcript); !p.empty()) return p;
  if (run.files.size() != 2 || run.files.count(kInputName) == 0 ||
      run.files.count(kOutputName) == 0)
    return "files other than the input and the output exist afterwards";
  if (run.files.at(kInputName) != bytes) return "the input changed";
  const std::string& out = run.files.at(kOutputName);
  // The closing rows, not just the words: in display mode an echoed line may hold them too.
  const std::string closing = std::string(kFinished) + "\n\n";
  bool finished =
      run.transcript.size() >= closing.size() &&
      run.transcript.compare(run.transcript.size() - closing.size(), closing.size(), closing) == 0;
  switch (run.status) {
    case kExitFinished:
      if (!finished) return "status 0 without \"Processing finished OK!\"";
      if (out == kOlderOutput) return "a finished run left the older output in place";
      return outputProblem(out, text.find('\n') != std::string::npos, isStoredProgram(bytes));
    case kExitStopped: {
      bool stopShown = false;
      for (const char* stop : kStops) stopShown = stopShown || contains(run.transcript, stop);
      if (!stopShown) return "status 1 without one of the stops' messages";
      break;
    }
    case kExitFailure:
      if (!contains(run.transcript, kTooLong))
        return "status 2 for something else than a text too long";
      // A text grows at most sevenfold (a comma of a NEXT list becomes ": next "), and in
      // display mode by two blanks per block level, so a short input cannot reach the limit.
      if (!displayMode && text.size() <= static_cast<size_t>(kMaxTextLength) / 8)
        return "\"String too long\" from an input of " + std::to_string(text.size()) + " bytes";
      break;
    default:
      return "exit status " + std::to_string(run.status);
  }
  if (finished) return "\"Processing finished OK!\" shown by a run that did not finish";
  if (out != kOlderOutput) return "a run that did not finish changed the older output";
  return "";
}

}  // namespace

std::string checkWholeRun(std::string_view bytes) {
  Run first = runOnce(bytes, "in out", "");
  if (std::string p = runProblem(first, bytes, false); !p.empty()) return p;
  Run again = runOnce(bytes, "in out", "");
  if (again.status != first.status || again.transcript != first.transcript ||
      again.files != first.files)
    return "a second run of the same input gave another result";

  Run display = runOnce(bytes, "in out/d", kDisplayKeys);
  if (std::string p = runProblem(display, bytes, true); !p.empty()) return "display mode: " + p;
  // Showing the lines may make a text too long for the screen; otherwise the file is the same.
  bool displayTooLong = display.status == kExitFailure && first.status == kExitFinished;
  if (!displayTooLong && display.status != first.status)
    return "display mode ended with status " + std::to_string(display.status) + ", plain with " +
           std::to_string(first.status);
  if (display.status == first.status && display.files != first.files)
    return "display mode wrote another output file";
  return "";
}

}  // namespace tolvane::testing
