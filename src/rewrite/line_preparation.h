#pragma once

#include "text/text.h"

namespace tolvane {

/// The byte that stands for every byte of a string literal in the analysis copy.
inline constexpr unsigned char kMaskByte = 255;

/// The three texts Pass 3 makes of one source line.
struct PreparedLine {
  /// The statement part as it will be written.
  Text codeText;
  /// The same bytes with literals masked, for every search; always as long as codeText.
  Text scanText;
  /// The remark or DATA tail in the source's own case, or empty.
  Text tailText;
};

/// Splits a raw source line into its code, analysis copy and tail.
PreparedLine prepareLine(const Text& rawLine);
/// prepareLine into line, whose three texts keep their room from line to line.
void prepareLine(const Text& rawLine, PreparedLine& line);

/// Fails in checked builds unless the two copies are aligned.
void checkAligned(const Text& codeText, const Text& scanText);

}  // namespace tolvane
