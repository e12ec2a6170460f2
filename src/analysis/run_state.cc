/*
 * The files are abandoned before ProgramEnd is thrown; a stop's note is escaped only once it is
 * whole.
 */
#include "analysis/run_state.h"

#include "process/process.h"
#include "text/escaped_text.h"

namespace tolvane {

void endProgram(RunState& run, int status) {
  run.files.abandonAll();
  throw ProgramEnd{status};
}

Text fileStopNote(const Text& typedName, std::string_view words) {
  return escapedText(reachedFileName(typedName) + ": " + std::string(words));
}

}  // namespace tolvane
