#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace tolvane {

/// Follows a screen row by row and writes each finished row as a UTF-8 line.
class Transcript : public ScreenObserver {
 public:
  /// A transcript whose lines go to sink.
  explicit Transcript(std::function<void(std::string_view)> sink);
  void glyphWritten(int column, Cell cell) override;
  void glyphsWritten(int column, const unsigned char* glyphs, size_t count,
                     unsigned char colour) override;
  void rowEnded() override;
  void rowLeft() override;
  void beep() override {}
  /// Writes the current row when it holds anything but blanks (at exit).
  void finish();
  /// Writes what the current row holds so far, its trailing blanks aside, without a line end;
  /// the row's line later holds only the rest, so the bytes stay those of whole rows.
  void showRowSoFar();
  /// Writes the current row up to the cursor in cursorColumn, blanks included, and leaves the
  /// rest of the row and its end to a terminal that echoes the answer typed there.
  void showRowForEcho(int cursorColumn);
  /// The current row up to the cursor in cursorColumn, blanks included, as UTF-8.
  std::string rowUpTo(int cursorColumn) const;

 private:
  size_t usedColumns() const;
  void send(size_t used, bool ended);
  void writeRow();

  std::function<void(std::string_view)> sink_;
  std::array<unsigned char, kScreenColumns> row_;
  std::string line_;
  size_t sent_ = 0;
  bool echoed_ = false;
};

}  // namespace tolvane
