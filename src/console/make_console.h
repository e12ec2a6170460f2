#pragma once

#include <memory>

#include "console/console.h"

namespace tolvane {

/// The console for this process: the terminal when standard output is one, else a transcript.
std::unique_ptr<Console> makeConsole();

}  // namespace tolvane
