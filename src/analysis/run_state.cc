#include "analysis/run_state.h"

#include "process/process.h"

namespace tolvane {

void endProgram(RunState& run, int status) {
  run.files.abandonAll();
  throw ProgramEnd{status};
}

}  // namespace tolvane
