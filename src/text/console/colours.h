#pragma once

namespace tolvane {

// The PC text colours the run writes in, by the part each plays on the screen.

/// The colour a screen starts in, before the run sets one (light grey).
inline constexpr int kStartColour = 7;
/// The title and the publisher's notice (light cyan).
inline constexpr int kBannerColour = 11;
/// The warning, and every stop and failure message (light red).
inline constexpr int kWarningColour = 12;
/// Headings, prompts and counters (light green).
inline constexpr int kHeadingColour = 10;
/// A source line echoed in display mode (light red).
inline constexpr int kEchoInColour = 12;
/// The output lines echoed in display mode (light blue).
inline constexpr int kEchoOutColour = 9;

}  // namespace tolvane
