// The manual page renders without a single warning from the formatter.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/run_binary.h"

namespace tolvane {
namespace {

struct Rendered {
  int status = -1;
  std::string messages;  // what the formatter wrote to standard error
};

bool haveCommand(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The page rendered with every warning switched on: groff when there is one, else man.
Rendered render(const std::string& page) {
  std::string command = haveCommand("groff") ? "groff -man -ww -z '" + page + "' 2>&1"
                                             : "man --warnings -l '" + page + "' 2>&1 >/dev/null";
  Rendered result;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return result;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, out)) > 0;)
    result.messages.append(buffer, got);
  int status = pclose(out);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(ManPage, RendersWithoutWarnings) {
  if (!haveCommand("groff") && !haveCommand("man")) {
    if (std::getenv("CI")) FAIL() << "neither groff nor man is installed in CI";
    GTEST_SKIP() << "neither groff nor man is installed: the manual page is not checked";
  }
  Rendered page = render(std::string(TOLVANE_SOURCE_DIR) + "/doc/tolvane.1");
  EXPECT_EQ(page.status, 0);
  EXPECT_EQ(page.messages, "");

  // The same check speaks up about a page with a broken request, so its silence above means
  // something.
  testing::TempDir dir;
  dir.write("broken.1", ".TH BROKEN 1\n.SH NAME\nbroken \\- a page\n.IP \\(bu 2\n.nosuchrequest\n");
  Rendered broken = render(dir.file("broken.1"));
  EXPECT_NE(broken.messages, "");
}

}  // namespace
}  // namespace tolvane
