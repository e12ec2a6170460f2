#pragma once

namespace tolvane {

/// The words the user sees for a file system error number (errno) met while opening a file.
const char* openErrorWords(int error);
/// The words for an error number met while writing, syncing or putting an output in place.
const char* writeErrorWords(int error);

}  // namespace tolvane
