#pragma once

#include <optional>

#include "text/text.h"

namespace tolvane {

/// The longest answer a prompt takes.
inline constexpr int kMaxAnswerLength = 255;

/// The one item a typed answer holds, or none when it holds more ("Redo from start").
std::optional<Text> parseAnswer(const Text& typed);

}  // namespace tolvane
