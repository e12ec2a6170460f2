#include "shell/start.h"

#include "analysis/run_state.h"
#include "shell/command_line.h"
#include "shell/conversion_run.h"
#include "text/files/line_files.h"
#include "text/process/process.h"

namespace tolvane {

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
    reportUntrappedFailure(run, kFailureWords[kOutOfMemory]);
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
