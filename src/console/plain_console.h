#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/block_writer.h"
#include "console/console.h"
#include "console/key_input.h"
#include "console/key_reader.h"
#include "console/transcript.h"

namespace tolvane {

/// Where the keys polled in display mode come from.
enum class PolledKeys {
  /// Every byte of the input, as it comes (a pipe, a file).
  kInputBytes,
  /// A terminal on standard input, put into key modes at the first poll and given back at the
  /// end: nothing is echoed, and a key is taken without waiting for Enter.
  kKeyboard,
  /// None: a run in the background of its terminal leaves the keyboard alone.
  kNone,
};

/// The console when standard output is no terminal, or the run is in the background: a plain
/// UTF-8 transcript, answers read as lines of input.
class PlainConsole : public Console {
 public:
  /// A console that reads keys from keys, writes the transcript to sink and the reason of an
  /// unfinished end to stopSink.
  PlainConsole(KeyInput& keys, std::function<void(std::string_view)> sink,
               std::function<void(std::string_view)> stopSink = nullptr,
               PolledKeys polledKeys = PolledKeys::kInputBytes);
  void setScreenRows(int rows) override;
  void noteStop(std::string_view words) override;
  /// The transcript goes to the terminal the answers are typed on, which echoes them itself.
  void answersEchoed() { answersEchoed_ = true; }
  void finish() noexcept override;
  /// The sink gathers the transcript in blocks: they are written at a prompt, at the
  /// display-mode pause, before a stop is noted, at the end, and at least every 50 ms while rows
  /// come.
  void writesInBlocks(BlockWriter& blocks) { blocks_ = &blocks; }

 protected:
  Text typeAnswer() override;
  Text takeKey() override;
  bool awaitKey() override;

 private:
  bool keysCanCome();

  KeyInput& keys_;
  void flushBlocks() {
    if (blocks_) blocks_->flush();
  }

  KeyReader reader_;
  Transcript transcript_;
  BlockWriter* blocks_ = nullptr;
  std::function<void(std::string_view)> stopSink_;
  PolledKeys polledKeys_;
  bool keyboardTaken_ = false;
  bool answersEchoed_ = false;
};

}  // namespace tolvane
