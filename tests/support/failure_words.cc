/*
 * Runs a call and turns a thrown Failure into its words; other exceptions pass through.
 */
#include "support/failure_words.h"

#include "text/failure.h"

namespace tolvane::testing {

std::string failureWords(const std::function<void()>& call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "no failure";
}

}  // namespace tolvane::testing
