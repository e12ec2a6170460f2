#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/key_input.h"
#include "console/key_reader.h"
#include "console/terminal_frame.h"

namespace tolvane {

/// The console when standard output is a terminal: the screen is drawn with control sequences,
/// at most about 30 frames a second while the converter is busy and always before a wait;
/// keys come raw from standard input when it is a terminal too.
class TerminalConsole : public Console {
 public:
  /// Takes over the terminal; without colours every cell shows in the terminal's own.
  explicit TerminalConsole(bool colours = true);
  /// Gives the terminal back if finish() has not.
  ~TerminalConsole() override;
  void setScreenRows(int rows) override;
  Text answerAsTyped(const Text& answer) const override;
  /// Kept for standard error until the terminal is given back.
  void noteStop(std::string_view words) override;
  void finish() noexcept override;

 protected:
  void changed() override;
  Text typeAnswer() override;
  Text takeKey() override;
  bool awaitKey() override;

 private:
  void drawFrame();
  Text editAnswer();

  FdKeyInput keys_{0};
  KeyReader reader_;
  TerminalFrame frame_;
  ScrolledRowsToFrame scrolledRows_{frame_};
  std::chrono::steady_clock::time_point lastFrame_;
  uint64_t drawnChanges_ = ~uint64_t{0};
  static constexpr int kChangesPerClockRead = 16;
  int changesSinceClock_ = 0;
  uint64_t soundedBeeps_ = 0;
  // The cursor's shape (the number of CSI n SP q) wanted and the one the terminal shows, -1
  // when that is not known.
  int cursorShape_ = 0;
  int shownCursorShape_ = -1;
  bool finished_ = false;
  // The line that tells why the run ends unfinished.
  std::string stopNote_;
};

}  // namespace tolvane
