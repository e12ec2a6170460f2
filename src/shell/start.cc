#include "shell/start.h"

#include <new>

#include "analysis/run_state.h"
#include "files/line_files.h"
#include "process/cleanup.h"
#include "process/process.h"
#include "shell/command_line.h"
#include "shell/conversion_run.h"

namespace tolvane {

namespace {

void setScreenFor(Console& console, bool displayMode) {
  try {
    console.setScreenRows(displayMode ? 43 : 25);
  } catch (const Failure&) {
    // A display that cannot show 43 rows: 25 rows, and display mode stays on.
    console.setScreenRows(25);
  }
}

const char* wordsOf(const std::exception& failure) {
  return dynamic_cast<const std::bad_alloc*>(&failure) ? kFailureWords[kOutOfMemory]
                                                       : failure.what();
}

}  // namespace

int startProgram(int argc, const char* const* argv, Console& console, FileSystem& fs) {
  forgetEarlierOutputs();
  LineFiles files(fs);
  RunState run(files, console);
  try {
    CommandLine commandLine = readCommandLine(commandTail(argc, argv), typedCommandTail(argc, argv),
                                              argumentBreaks(argc, argv));
    run.displayMode = commandLine.displayMode;
    setScreenFor(console, run.displayMode);
    return runConversion(run, commandLine);
  } catch (const ProgramEnd& end) {
    return end.status;  // the run has closed its files on its way out
  } catch (const std::exception& failure) {
    files.abandonAll();
    // After the new file has replaced its target the run is done, whatever fails on the way out.
    if (run.outputReplaced) return kExitFinished;
    auto known = dynamic_cast<const Failure*>(&failure);
    reportUntrappedFailure(run, wordsOf(failure), known ? known->reason() : std::string());
    return kExitFailure;
  }
}

}  // namespace tolvane
