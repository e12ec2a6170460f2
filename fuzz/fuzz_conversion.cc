// libFuzzer target: the whole conversion in memory on arbitrary bytes as the input file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/whole_run_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string problem = tolvane::testing::checkWholeRun(bytes);
  if (!problem.empty()) {
    std::fprintf(stderr, "tolvane fuzz: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
