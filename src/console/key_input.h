#pragma once

#include <optional>

namespace tolvane {

/// Bytes typed or piped to the program, one at a time.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  /// The next byte; waits up to timeoutMs (0: not at all, -1: for ever). None when nothing came.
  virtual std::optional<unsigned char> next(int timeoutMs) = 0;
  /// True once the input has ended for good.
  virtual bool ended() const = 0;
  /// The error number of the read that ended it, 0 when it came to its end (or has not ended).
  virtual int readError() const { return 0; }
};

/// Key input from a file descriptor (standard input).
class FdKeyInput : public KeyInput {
 public:
  explicit FdKeyInput(int fd) : fd_(fd) {}
  std::optional<unsigned char> next(int timeoutMs) override;
  bool ended() const override { return ended_; }
  int readError() const override { return readError_; }

 private:
  int fd_;
  bool ended_ = false;
  int readError_ = 0;
};

}  // namespace tolvane
