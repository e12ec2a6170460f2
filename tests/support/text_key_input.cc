/*
 * Replays a stored string one byte per call, ignoring the argument.
 */
#include "support/text_key_input.h"

namespace tolvane {

std::optional<unsigned char> TextKeyInput::next(int) {
  if (position_ >= text_.size()) return std::nullopt;
  return static_cast<unsigned char>(text_[position_++]);
}

}  // namespace tolvane
