#include "support/memory_run.h"

#include "console/key_input.h"
#include "console/plain_console.h"
#include "process/process.h"
#include "shell/start.h"
#include "support/memory_file_system.h"
#include "support/text_key_input.h"

namespace tolvane::testing {

MemoryRunResult runInMemory(const std::string& typedTail, std::map<std::string, std::string> files,
                            const std::string& keys) {
  MemoryRunResult result;
  MemoryFileSystem fs;
  fs.files = std::move(files);
  TextKeyInput input(keys);
  PlainConsole console(input, [&result](std::string_view line) { result.transcript += line; });
  const char* argv[] = {"tolvane", typedTail.c_str()};
  int argc = typedTail.empty() ? 1 : 2;
  result.status = startProgram(commandTail(argc, argv), typedCommandTail(argc, argv), console, fs);
  console.finish();
  result.files = std::move(fs.files);
  return result;
}

std::string crlfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace tolvane::testing
