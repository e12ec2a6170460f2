#pragma once

#include <string_view>

#include "analysis/run_state.h"
#include "files/line_files.h"
#include "rewrite/prepared_line.h"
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
/// Writes the statements of line's copies to out, one a line, indented by the block depth.
void writeStatements(RunState& run, LineOutput& out, const PreparedLine& line);
/// Writes one line to out indented by the block depth (echoed in display mode).
void writeIndented(RunState& run, LineOutput& out, std::string_view text);

}  // namespace tolvane
