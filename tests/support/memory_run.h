#pragma once

#include <map>
#include <string>

#include "console/console.h"
#include "files/file_system.h"

namespace tolvane::testing {

/// startProgram on a command line typed to a shell without quotes: every blank of typedTail
/// stands between two arguments.
int startProgramOn(const std::string& typedTail, Console& console, FileSystem& fs);

/// What a whole run in memory left behind.
struct MemoryRunResult {
  int status = -1;
  /// The transcript, row by row.
  std::string transcript;
  /// The files afterwards, by name.
  std::map<std::string, std::string> files;
};

/// Runs the program on a command tail (as typed, before upper-casing) with these files in
/// memory and keys as its standard input.
MemoryRunResult runInMemory(const std::string& typedTail, std::map<std::string, std::string> files,
                            const std::string& keys = "");

/// Joins lines with CR LF behind each, as a saved program has them.
std::string crlfLines(std::initializer_list<std::string> lines);

}  // namespace tolvane::testing
