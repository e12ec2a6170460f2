#pragma once

#include <functional>
#include <string>

namespace tolvane::testing {

/// The words of the failure that call throws, or "no failure" when it returns.
std::string failureWords(const std::function<void()>& call);

}  // namespace tolvane::testing
