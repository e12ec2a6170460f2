#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "console/key_decoder.h"
#include "console/key_input.h"
#include "text/text.h"

namespace tolvane {

/// The keys of a console's input: from a terminal in key modes the keys its byte sequences
/// stand for, else every byte a key of its own.
class KeyReader {
 public:
  /// Keys from input; decoding when it is a terminal in key modes.
  KeyReader(KeyInput& input, bool decoding) : input_(input), decoding_(decoding) {}
  /// Decodes from now on: the terminal has been put into key modes.
  void startDecoding() { decoding_ = true; }
  bool decoding() const { return decoding_; }
  /// The oldest key waiting, or the empty text at once.
  Text poll();
  /// Sleeps up to timeoutMs until a key may be waiting; false when no key can come any more.
  bool wait(int timeoutMs);
  /// Waits for the next whole key, calling idle between waits; none once the input has ended.
  std::optional<Text> next(const std::function<void()>& idle);

 private:
  void take(unsigned char b);
  void takeWaiting();

  KeyInput& input_;
  bool decoding_;
  KeyDecoder decoder_;
  std::optional<unsigned char> pending_;
  std::chrono::steady_clock::time_point lastByte_;
};

}  // namespace tolvane
