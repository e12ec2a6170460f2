#pragma once

#include "console/console.h"
#include "files/file_system.h"

namespace tolvane {

/// The whole program for one command tail (and the same tail as typed, before upper-casing):
/// start-up, the run and every end of it; gives the exit status.
int startProgram(const Text& tail, const Text& typedTail, Console& console, FileSystem& fs);

}  // namespace tolvane
