#pragma once

#include <map>
#include <string>

#include "support/run_binary.h"

namespace tolvane::testing {

/// count lines numbered 10, 20, ..., each holding body, with CR LF ends.
std::string numberedLines(int count, const std::string& body);

/// An older output that a run which does not finish must leave exactly as it is.
std::string olderOutput();

/// Every entry of a directory: a file's bytes, or what else it is.
std::map<std::string, std::string> snapshot(const TempDir& dir);

/// Adds a test failure for every entry that changed, went or came; without printing megabytes.
void expectSameEntries(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after);

/// A directory holding IN.BAS and an older OUT.BAS, converted by IN.BAS OUT.BAS.
struct Scene {
  /// The scene with input as IN.BAS.
  explicit Scene(const std::string& input);
  /// Runs the binary on it.
  BinaryResult run(const BinaryOptions& options = {}) const;
  /// Nothing but the older output may differ from before, and it must differ.
  void expectOnlyOutputReplaced(const std::map<std::string, std::string>& before) const;
  /// The directory.
  TempDir dir;
};

}  // namespace tolvane::testing
