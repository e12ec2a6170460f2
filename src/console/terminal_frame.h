#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace tolvane {

/// The ECMA-48 colour code (SGR) for PC colour 0 to 31: 16 foreground colours, blinking from 16.
std::string colourSequence(int colour);

/// What the terminal shows of the screen, so that each frame sends only the cells that changed.
/// The screen is drawn in the terminal's top-left corner; a terminal smaller than the screen
/// shows the part around the cursor and follows it.
class TerminalFrame {
 public:
  /// Sets the terminal's size (0 where unknown: as big as the screen); the next frame redraws.
  void resize(int rows, int columns);
  /// The bytes that bring the terminal from what it shows to what screen holds.
  std::string render(const Screen& screen);
  /// The bytes that leave the terminal at the end: attributes reset, the cursor shown in the
  /// terminal's own shape and put on the row below the last one used.
  std::string leavingSequence(const Screen& screen) const;

 private:
  void follow(const Screen& screen, int viewRows, int viewColumns);

  std::vector<Cell> shown_;
  int shownRows_ = 0;
  int terminalRows_ = 0;
  int terminalColumns_ = 0;
  int top_ = 1;
  int left_ = 1;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool full_ = true;
};

}  // namespace tolvane
