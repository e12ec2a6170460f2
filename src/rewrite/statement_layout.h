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
/// Pass 3 for the next source line: its label line, tail line and statement lines.
void convertLine(RunState& run);

}  // namespace tolvane
