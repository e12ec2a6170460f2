/*
 * Runs startProgram inside the test process, with a map in place of the disk and a string in place
 * of the keyboard. runInMemory sets up the parts and startProgramOn turns the tail into arguments;
 * the console's callback collects the transcript during the run, and the files are moved out after
 * it.
 */
#include "support/memory_run.h"

#include <vector>

#include "console/key_input.h"
#include "console/plain_console.h"
#include "process/process.h"
#include "shell/start.h"
#include "support/memory_file_system.h"
#include "support/text_key_input.h"

namespace tolvane::testing {

int startProgramOn(const std::string& typedTail, Console& console, FileSystem& fs) {
  std::vector<std::string> arguments{"tolvane", ""};
  // Two blanks in a row leave an empty argument between them: "a", "" and "b".
  for (char c : typedTail) {
    if (c == ' ')
      arguments.emplace_back();
    else
      arguments.back() += c;
  }
  // An empty tail means no argument, not one empty argument.
  if (typedTail.empty()) arguments.pop_back();
  std::vector<const char*> argv;
  // These pointers lead into arguments, which must not change from here on.
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  return startProgram(static_cast<int>(argv.size()), argv.data(), console, fs);
}

MemoryRunResult runInMemory(const std::string& typedTail, std::map<std::string, std::string> files,
                            const std::string& keys) {
  MemoryRunResult result;
  MemoryFileSystem fs;
  fs.files = std::move(files);
  TextKeyInput input(keys);
  PlainConsole console(input, [&result](std::string_view line) { result.transcript += line; });
  result.status = startProgramOn(typedTail, console, fs);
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
