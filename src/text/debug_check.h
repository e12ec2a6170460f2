#pragma once

#include <cstdio>
#include <cstdlib>

// A precondition or an invariant the code relies on, checked in the Debug, sanitizer and fuzz
// builds (TOLVANE_DEBUG_CHECKS) and compiled out of the others: a broken promise stops the
// program there, before it reads or writes what it must not. The condition is compiled in every
// build, so that it cannot rot, but evaluated only where the checks are on.

namespace tolvane::detail {

[[noreturn, gnu::cold]] inline void debugCheckFailed(const char* condition, const char* file,
                                                     int line) {
  std::fprintf(stderr, "%s:%d: debug check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace tolvane::detail

#if TOLVANE_DEBUG_CHECKS
#define TOLVANE_DEBUG_CHECK(condition) \
  ((condition) ? void(0) : ::tolvane::detail::debugCheckFailed(#condition, __FILE__, __LINE__))
#else
#define TOLVANE_DEBUG_CHECK(condition) void(sizeof(!(condition)))
#endif
