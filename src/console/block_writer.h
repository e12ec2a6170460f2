#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

namespace tolvane {

/// Bytes gathered into blocks on their way to a stream, so that a transcript costs a write a
/// block, not a write a row: a block is written when it is full, when its oldest byte has
/// waited kBlockTime, and at flush().
class BlockWriter {
 public:
  using Clock = std::chrono::steady_clock;
  /// A pipe takes a write of up to this many bytes whole or not at all, so that a write cut off
  /// by a signal leaves no part of a block behind.
  static constexpr size_t kBlockSize = 4096;
  static constexpr auto kBlockTime = std::chrono::milliseconds(50);

  /// A writer handing each block to write; now tells the time (a test's clock, or the steady one).
  explicit BlockWriter(std::function<void(std::string_view)> write,
                       Clock::time_point (*now)() = &Clock::now);
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  /// Adds bytes; a block that fills is written, and so is one whose oldest byte is old enough.
  void add(std::string_view bytes);
  /// Writes what waits when its oldest byte has waited kBlockTime.
  void flushIfOld();
  /// Writes what waits.
  void flush();
  /// The bytes waiting and not being written at this moment, for a handler of an ending signal
  /// that writes them itself: safe to call there. A block in the middle of its write is left
  /// out: it is written, or the stream took none of it and would take nothing more either.
  std::string_view waiting() const noexcept;

 private:
  std::function<void(std::string_view)> write_;
  Clock::time_point (*now_)();
  Clock::time_point oldest_{};
  char block_[kBlockSize];
  std::atomic<size_t> length_{0};
  std::atomic<bool> writing_{false};
};

}  // namespace tolvane
