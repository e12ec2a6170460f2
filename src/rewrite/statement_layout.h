#pragma once

#include <string_view>

#include "analysis/run_state.h"
#include "text/text.h"

namespace tolvane {

/// The two block marks of a statement.
struct StatementKind {
  /// It opens a block: the statements behind it stand one level deeper.
  bool opener = false;
  /// It closes a block: it stands one level higher than the statements before it.
  bool closer = false;
  friend bool operator==(const StatementKind&, const StatementKind&) = default;
};

/// Classifies a statement by the block opener and closer lists.
StatementKind classifyStatement(std::string_view statementText);
/// Writes the statements of both copies, one a line, indented by the block depth.
void writeStatements(RunState& run, const Text& codeText, const Text& scanText);
/// Writes one output line indented by the block depth (echoed in display mode).
void writeIndented(RunState& run, std::string_view text);
/// Writes an empty output line (echoed in display mode).
void writeBlankLine(RunState& run);

}  // namespace tolvane
