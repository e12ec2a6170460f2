#pragma once

#include <stdexcept>
#include <string>

namespace tolvane {

/// An operation refused by its domain or by the platform; what() holds the system's own words.
class Failure : public std::runtime_error {
 public:
  /// A failure with the words shown to the user, such as "Illegal function call".
  explicit Failure(const std::string& words) : std::runtime_error(words) {}
};

/// Words of a call outside an operation's domain.
inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
/// Words of a text that would pass the largest text length.
inline constexpr const char* kStringTooLong = "String too long";

}  // namespace tolvane
