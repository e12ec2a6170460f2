#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "text/text.h"

namespace tolvane {

/// Given a reference (its keyword and its digit run); may give a text to stand in place of the
/// digits.
using ReferenceHandler =
    std::function<std::optional<Text>(const Text& keyword, std::string_view digits)>;

/// Hands every line-number reference of text to handler, keyword by keyword in list order.
/// A replacement is made in text, and at the same place in twin when one is given.
void referenceScan(Text& text, const ReferenceHandler& handler, Text* twin = nullptr);

}  // namespace tolvane
