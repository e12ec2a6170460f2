#pragma once

#include "console/console.h"
#include "files/file_system.h"

namespace tolvane {

/// The whole program for one argument list (argv[0] the program's name): start-up, the run and
/// every end of it; gives the exit status.
int startProgram(int argc, const char* const* argv, Console& console, FileSystem& fs);

}  // namespace tolvane
