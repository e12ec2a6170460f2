#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "analysis/line_scratch.h"
#include "text/text.h"

namespace tolvane::testing {

/// The check text of a line, as a value.
Text checkTextOf(std::string_view line);
/// The prepared line, as a value.
PreparedLine prepareLine(std::string_view rawLine);

/// Given a reference (its keyword and its digit run); may give a text to stand in place of the
/// digits.
using ReferenceHandler =
    std::function<std::optional<Text>(std::string_view keyword, std::string_view digits)>;
/// The reference sweep as the passes ran it before they kept what Pass 2 finds: every
/// reference of text to handler, keyword by keyword in list order, a replacement made in text
/// and at the same place in twin when one is given. Its text is code alone (no remark, no DATA
/// items), as Pass 3's analysis copy is.
void referenceScan(Text& text, const ReferenceHandler& handler, Text* twin = nullptr);

}  // namespace tolvane::testing
