#include "process/error_reasons.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

namespace tolvane {
namespace {

TEST(ErrorReason, GivesTheRefusalsARunMeetsInItsOwnWords) {
  struct Case {
    int error;
    const char* reason;
  };
  const Case cases[] = {
      {ENOENT, "no such file or directory"},
      {EACCES, "permission denied"},
      {EROFS, "read-only file system"},
      {ENOSPC, "no space left on device"},
      {EILSEQ, "the name is not valid in this file system"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorReason(c.error), c.reason) << c.error;
}

TEST(ErrorReason, GivesTheLibrarysWordsForOthersWithoutACapitalFirst) {
  for (int error : {EAGAIN, ECONNREFUSED, ETXTBSY, 9999}) {
    std::string reason = errorReason(error);
    std::string library = std::strerror(error);
    ASSERT_FALSE(reason.empty()) << error;
    EXPECT_FALSE(reason[0] >= 'A' && reason[0] <= 'Z') << reason;
    EXPECT_EQ(reason.substr(1), library.substr(1)) << error;
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(reason[0])),
              std::tolower(static_cast<unsigned char>(library[0])))
        << error;
  }
}

}  // namespace
}  // namespace tolvane
