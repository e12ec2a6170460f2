/*
 * Sets up a directory with an input and an older output, and judges a run by what it did to that
 * directory. A test takes a snapshot before the run and another after it, and the comparison
 * reports differences by entry name. Mismatches are non-fatal failures, so one check can report
 * several.
 */
#include "shell/file_scene.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace tolvane::testing {

std::string numberedLines(int count, const std::string& body) {
  std::string text;
  // The body brings its own leading space: count 2 with " END" gives "10 END" and "20 END".
  for (int i = 1; i <= count; ++i) text += std::to_string(10 * i) + body + "\r\n";
  return text;
}

std::string olderOutput() {
  // Whole 30-byte lines are added until 10000 is reached: 334 lines, 10020 bytes.
  std::string text;
  while (text.size() < 10000) text += "older output, not to be lost\r\n";
  return text;
}

std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& name : dir.entries()) {
    struct stat st;
    // lstat does not follow links, so a link to /dev/zero is recorded by its target and never
    // read.
    if (lstat(dir.file(name).c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode))
      entries[name] = dir.read(name);
    else if (S_ISLNK(st.st_mode))
      entries[name] = "link to " + std::filesystem::read_symlink(dir.file(name)).string();
    else
      entries[name] = "not a file, mode " + std::to_string(st.st_mode & S_IFMT);
  }
  return entries;
}

void expectSameEntries(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end())
      ADD_FAILURE() << name << " is gone";
    else
      EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
  // Changed entries were reported above; this pass looks only for new names.
  for (const auto& [name, bytes] : after)
    if (before.count(name) == 0)
      ADD_FAILURE() << name << " was left behind (" << bytes.size() << " bytes)";
}

Scene::Scene(const std::string& input) {
  dir.write("IN.BAS", input);
  dir.write("OUT.BAS", olderOutput());
}

BinaryResult Scene::run(const BinaryOptions& options) const {
  return runBinary(dir.path(), {"IN.BAS", "OUT.BAS"}, options);
}

void Scene::expectOnlyOutputReplaced(const std::map<std::string, std::string>& before) const {
  auto after = snapshot(dir);
  auto expected = before;
  // Adopting the new output's bytes leaves the comparison to judge the other entries.
  expected["OUT.BAS"] = after["OUT.BAS"];
  expectSameEntries(expected, after);
  EXPECT_FALSE(after["OUT.BAS"] == olderOutput());
}

}  // namespace tolvane::testing
