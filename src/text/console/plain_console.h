#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/console/console.h"
#include "text/console/key_input.h"
#include "text/console/transcript.h"

namespace tolvane {

/// The console when standard output is no terminal: a plain UTF-8 transcript, answers read as
/// lines of input.
class PlainConsole : public Console {
 public:
  /// A console that reads keys from keys, writes the transcript to sink and the reason of an
  /// unfinished end to stopSink.
  PlainConsole(KeyInput& keys, std::function<void(std::string_view)> sink,
               std::function<void(std::string_view)> stopSink = nullptr);
  void setScreenRows(int rows) override;
  Text pollKey() override;
  bool waitForKey() override;
  void noteStop(std::string_view words) override;
  void finish() noexcept override;

 protected:
  Text typeAnswer() override;

 private:
  KeyInput& keys_;
  std::optional<unsigned char> pending_;
  Transcript transcript_;
  std::function<void(std::string_view)> stopSink_;
};

}  // namespace tolvane
