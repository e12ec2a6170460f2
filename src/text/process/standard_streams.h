#pragma once

namespace tolvane {

/// Opens the null device on each of standard input, output and error that is closed, so that no
/// file opened later takes its number: the key poll would read the input file's bytes away, and
/// the screen would be written into a file.
void reserveStandardStreams() noexcept;

}  // namespace tolvane
