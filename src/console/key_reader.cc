#include "console/key_reader.h"

namespace tolvane {

namespace {

using Clock = std::chrono::steady_clock;

// An ESC with nothing behind it for this long is the Esc key, not the start of a sequence.
constexpr auto kEscTime = std::chrono::milliseconds(50);
// How long a wait for a key sleeps before it gives its caller a turn.
constexpr int kIdleMs = 100;

}  // namespace

void KeyReader::take(unsigned char b) {
  decoder_.feed(b);
  lastByte_ = Clock::now();
}

void KeyReader::takeWaiting() {
  while (auto b = input_.next(0)) take(*b);
}

Text KeyReader::poll() {
  if (!decoding_) {
    auto b = pending_ ? pending_ : input_.next(0);
    pending_.reset();
    return b ? Text(1, static_cast<char>(*b)) : Text();
  }
  takeWaiting();
  auto key = decoder_.take(Clock::now() - lastByte_ >= kEscTime);
  return key ? *key : Text();
}

bool KeyReader::wait(int timeoutMs) {
  if (!decoding_) {
    if (pending_) return true;
    pending_ = input_.next(timeoutMs);
    return pending_.has_value() || !input_.ended();
  }
  if (decoder_.pending()) return true;
  if (auto b = input_.next(timeoutMs)) {
    take(*b);
    return true;
  }
  return !input_.ended();
}

std::optional<Text> KeyReader::next(const std::function<void()>& idle) {
  for (;;) {
    takeWaiting();
    if (auto key = decoder_.take(false)) return key;
    if (decoder_.pending() && Clock::now() - lastByte_ >= kEscTime) {
      if (auto key = decoder_.take(true)) return key;
      continue;
    }
    if (input_.ended()) return std::nullopt;
    int waitMs = decoder_.pending() ? static_cast<int>(kEscTime.count()) : kIdleMs;
    if (auto b = input_.next(waitMs)) take(*b);
    idle();
  }
}

}  // namespace tolvane
