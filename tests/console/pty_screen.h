#pragma once

#include <functional>
#include <string>

#include "support/pty_run.h"
#include "support/vt_screen.h"

namespace tolvane::testing {

/// The screen a terminal of rows x columns shows after the run's output.
inline VtScreen shownBy(const PtyRun& run, int rows = 25, int columns = 80) {
  VtScreen vt(rows, columns);
  vt.feed(run.output());
  return vt;
}

/// The row of vt that starts with text (its trailing blanks aside), or 0.
inline int rowStarting(const VtScreen& vt, std::string text, int rows = 25) {
  text.erase(text.find_last_not_of(' ') + 1);
  for (int r = 1; r <= rows; ++r)
    if (vt.row(r).rfind(text, 0) == 0) return r;
  return 0;
}

/// Waits until a terminal of rows x columns shows what holds.
inline bool waitForScreen(PtyRun& run, const std::function<bool(const VtScreen&)>& holds,
                          int rows = 25, int columns = 80) {
  return run.waitUntil([&](const std::string& out) {
    VtScreen vt(rows, columns);
    vt.feed(out);
    return holds(vt);
  });
}

/// Waits until some row of the terminal starts with text.
inline bool waitForRow(PtyRun& run, const std::string& text) {
  return waitForScreen(run, [&](const VtScreen& vt) { return rowStarting(vt, text) != 0; });
}

}  // namespace tolvane::testing
