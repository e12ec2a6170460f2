#pragma once

#include <string>

namespace tolvane {

/// The interpreter's spelling of a single precision constant stored in four bytes (Microsoft
/// binary format, lowest mantissa byte first, exponent last), as LIST shows it: seven digits at
/// most, such as 1.5, .00001, 1000! or 1E+38. The '!' stands where the spelling alone would read
/// back as an integer.
std::string spellSingle(const unsigned char* bytes);

/// The same for a double precision constant stored in eight bytes: sixteen digits at most, such
/// as 1.5#, 1000# or 1.7D+38. The '#' stands unless the spelling has a D exponent.
std::string spellDouble(const unsigned char* bytes);

}  // namespace tolvane
