#pragma once

#include "text/console/console.h"
#include "text/files/file_system.h"

namespace tolvane {

/// The whole program for one command tail: start-up, the run and every end of it; gives the exit
/// status.
int startProgram(const Text& tail, Console& console, FileSystem& fs);

}  // namespace tolvane
