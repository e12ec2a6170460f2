#pragma once

#include <string>
#include <vector>

namespace tolvane::testing {

/// What a run of the real binary gave.
struct BinaryResult {
  /// The exit status, or 128 + the signal that ended it; -1 when it had to be killed.
  int status = -1;
  /// Everything it wrote to standard output.
  std::string output;
};

/// Runs the tolvane binary in directory cwd with these arguments, standard input fed from
/// input, and standard output captured; kills it after timeoutSeconds.
BinaryResult runBinary(const std::string& cwd, const std::vector<std::string>& args,
                       const std::string& input = "", int timeoutSeconds = 30);

/// A fresh empty directory that is removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  /// The directory's path.
  const std::string& path() const { return path_; }
  /// The path of name inside it.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  /// Writes bytes to name inside it.
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of name inside it ("" when missing).
  std::string read(const std::string& name) const;
  /// True when name exists inside it.
  bool exists(const std::string& name) const;
  /// The names of all entries, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

}  // namespace tolvane::testing
