#pragma once

#include <string_view>

namespace tolvane {

/// The numbers of standard output and standard error.
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

/// Writes all of bytes to stream fd; a closed or broken stream stops nothing. A write that waits
/// (a full pipe) and is cut short by a break asked for ends the process as a break.
void writeToStream(int fd, std::string_view bytes) noexcept;

/// Opens the null device on each of standard input, output and error that is closed, so that no
/// file opened later takes its number: the key poll would read the input file's bytes away, and
/// the screen would be written into a file.
void reserveStandardStreams() noexcept;
/// Writes "tolvane: ", words and a line end to standard error, for a failure the console cannot
/// show (it does not exist yet, or showing needs memory there is none of).
void writeErrorLine(const char* words) noexcept;

}  // namespace tolvane
