#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane {

/// A stored program whose bytes do not hold together; what() says where, in the user's terms.
class DamagedProgram : public std::runtime_error {
 public:
  explicit DamagedProgram(const std::string& words) : std::runtime_error(words) {}
};

/// True when bytes hold a program as the interpreter stores it: tokenised (first byte 255) or
/// protected (first byte 254).
bool isStoredProgram(std::string_view bytes);

/// The text the interpreter writes for a stored program with SAVE "NAME",A: each line as LIST
/// shows it, ended by CR LF, and one end-of-file byte 26 behind the last. A protected program is
/// unscrambled first. Throws DamagedProgram when a line link, a line or a constant runs past the
/// end of the bytes, or a line number does not follow the one before.
std::string storedProgramText(std::string_view bytes);

}  // namespace tolvane
