#include "shell/start.h"

#include "analysis/run_state.h"
#include "shell/conversion_run.h"
#include "text/line_files.h"
#include "text/process.h"

namespace tolvane {

CommandLine readCommandLine(const Text& tail) {
  CommandLine line{tail, false};
  if (size_t p = tail.find("/D"); p != Text::npos) {
    line.displayMode = true;
    line.commandText.erase(p, 2);
  }
  return line;
}

void splitFileNames(const Text& commandText, Text& inputFileName, Text& outputFileName) {
  inputFileName.clear();
  outputFileName.clear();
  if (commandText.empty()) return;
  size_t blank = commandText.find(' ');
  if (blank == Text::npos) {
    inputFileName = commandText;
    return;
  }
  inputFileName = commandText.substr(0, blank);
  outputFileName = commandText.substr(blank + 1);
}

int startProgram(const Text& tail, Console& console, FileSystem& fs) {
  CommandLine commandLine = readCommandLine(tail);
  try {
    console.setScreenRows(commandLine.displayMode ? 43 : 25);
  } catch (const Failure&) {
    // A display that cannot show 43 rows: 25 rows, and display mode stays on.
    console.setScreenRows(25);
  }
  LineFiles files(fs);
  RunState run(files, console);
  run.displayMode = commandLine.displayMode;
  int status;
  try {
    runConversion(run, commandLine.commandText);
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const Failure& failure) {
    files.abandonAll();
    reportUntrappedFailure(run, failure.what());
    status = kExitFailure;
  } catch (const std::bad_alloc&) {
    files.abandonAll();
    reportUntrappedFailure(run, "Out of memory");
    status = kExitFailure;
  } catch (const std::exception& error) {
    files.abandonAll();
    reportUntrappedFailure(run, error.what());
    status = kExitFailure;
  }
  files.abandonAll();
  return status;
}

}  // namespace tolvane
