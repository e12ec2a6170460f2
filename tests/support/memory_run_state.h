#pragma once

#include <string>

#include "analysis/run_state.h"
#include "console/key_input.h"
#include "console/plain_console.h"
#include "support/memory_file_system.h"
#include "support/text_key_input.h"

namespace tolvane::testing {

/// A run state over files in memory and a plain console whose transcript is kept.
struct MemoryRunState {
  MemoryFileSystem fs;
  LineFiles files{fs};
  TextKeyInput keys{""};
  std::string transcript;
  PlainConsole console{keys, [this](std::string_view line) { transcript += line; }};
  RunState run{files, console};
};

}  // namespace tolvane::testing
