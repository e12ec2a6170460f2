#pragma once

#include <optional>
#include <string>

#include "console/key_input.h"

namespace tolvane {

/// Key input from a fixed text.
class TextKeyInput : public KeyInput {
 public:
  /// Gives the bytes of text, then ends.
  explicit TextKeyInput(std::string text) : text_(std::move(text)) {}
  std::optional<unsigned char> next(int) override;
  bool ended() const override { return position_ >= text_.size(); }

 private:
  std::string text_;
  size_t position_ = 0;
};

}  // namespace tolvane
