#pragma once

namespace tolvane {

/// The PC text colours the run writes in, named by the part each plays on the screen.
enum ScreenColour : int {
  kStartColour = 7,     // a screen before the run sets a colour (light grey)
  kBannerColour = 11,   // the title and the publisher's notice (light cyan)
  kWarningColour = 12,  // the warning, and every stop and failure message (light red)
  kHeadingColour = 10,  // headings, prompts and counters (light green)
  kEchoInColour = 12,   // a source line echoed in display mode (light red)
  kEchoOutColour = 9,   // the output lines echoed in display mode (light blue)
};

}  // namespace tolvane
