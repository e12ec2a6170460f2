#pragma once

#include <cstddef>
#include <functional>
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

/// Gives a stored program's bytes as the listing asks for them: all read so far, at least n
/// unless the file ends first.
using StoredBytesReader = std::function<std::string_view(size_t n)>;

/// The text the interpreter writes for a stored program with SAVE "NAME",A: each line as LIST
/// shows it, ended by CR LF (without the end-of-file byte 26 behind the last, since the lines
/// come from the line chain: a byte 26 inside one is data). A protected program is unscrambled
/// first. Throws DamagedProgram when a line link, a line or a constant runs past the
/// end of the bytes, or a line number does not follow the one before.
///
/// The bytes are read only as far as the line chain goes, and the listing stops once the passes
/// could read no further: behind the 8001st line, which stops the
/// first pass, or inside a line longer than the longest text, which fails it. So a huge file is
/// never read whole; damage behind that point is not looked for.
std::string storedProgramText(const StoredBytesReader& read);
/// The same for bytes held whole.
std::string storedProgramText(std::string_view bytes);

}  // namespace tolvane
