#pragma once

#include <optional>
#include <string>

namespace tolvane {

/// The text a command line of only --help, -h or /? (the usage) or --version asks for, to be
/// printed instead of a run; none for any other command line, whose text is names.
std::optional<std::string> informationAsked(int argc, const char* const* argv);

}  // namespace tolvane
