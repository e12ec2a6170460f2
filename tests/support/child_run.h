#pragma once

#include <functional>
#include <string>

namespace tolvane::testing {

/// What a body run in a child process gave back.
struct ChildResult {
  /// False when the child had to be killed or died without reporting.
  bool finished = false;
  /// The exit status, or 128 + the signal that ended the child.
  int status = -1;
  /// The text the body returned, or the words of the failure it threw.
  std::string report;
};

/// The exit status a shell reports for a child's wait status: its own, or 128 + the signal that
/// ended it.
int exitStatusOf(int waitStatus);

/// In a child started as root: becomes user nobody, supplementary groups dropped first, so no
/// group of root's stays. False when a step fails; true at once for any other user.
bool dropToNobody();

/// Runs body in a forked child, so that a hang, a signal or a changed user cannot touch the
/// test process. With unprivileged set, a child started as root first becomes user nobody.
ChildResult runInChild(const std::function<std::string()>& body, int timeoutSeconds = 10,
                       bool unprivileged = false);

}  // namespace tolvane::testing
