#pragma once

#include <optional>
#include <string>

namespace tolvane {

/// Bytes typed or piped to the program, one at a time.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  /// The next byte; waits up to timeoutMs (0: not at all, -1: for ever). None when nothing came.
  virtual std::optional<unsigned char> next(int timeoutMs) = 0;
  /// True once the input has ended for good.
  virtual bool ended() const = 0;
};

/// Key input from a file descriptor (standard input).
class FdKeyInput : public KeyInput {
 public:
  /// Reads from fd.
  explicit FdKeyInput(int fd) : fd_(fd) {}
  std::optional<unsigned char> next(int timeoutMs) override;
  bool ended() const override { return ended_; }

 private:
  int fd_;
  bool ended_ = false;
};

/// Key input from a fixed text, for tests.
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
