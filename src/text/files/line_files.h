#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "text/files/file_system.h"
#include "text/text.h"

namespace tolvane {

/// The numbered sequential line files of a run, over a file system.
class LineFiles {
 public:
  /// Line files whose bytes come from and go to fs.
  explicit LineFiles(FileSystem& fs);
  ~LineFiles();

  /// Opens the existing file name for reading as file n.
  void openInput(const Text& name, int n);
  /// Opens a new output for name as file n; the target is replaced when file n is closed.
  void openOutput(const Text& name, int n);
  /// Writes out an output file and puts it in place, then frees n; a free n is ignored.
  void closeFile(int n);
  /// Closes every input; every output still open is discarded, its target left as it was.
  void abandonAll() noexcept;
  /// The next line of input file n, without its line end.
  Text readLine(int n);
  /// readLine into line, whose room is kept from line to line.
  void readLine(int n, Text& line);
  /// True when no byte of data is left in input file n.
  bool atEnd(int n);
  /// Appends t and CR LF to output file n.
  void writeLine(int n, std::string_view t);
  /// Appends indent copies of fill, then t and CR LF, to output file n.
  void writeIndentedLine(int n, size_t indent, char fill, std::string_view t);
  /// True while file n is open.
  bool isOpen(int n) const;

 private:
  struct OpenFile;
  OpenFile& file(int n);
  OpenFile& inputFile(int n);
  bool fill(OpenFile& f);
  int peekByte(OpenFile& f);

  FileSystem& fs_;
  std::array<std::unique_ptr<OpenFile>, 256> files_;
};

}  // namespace tolvane
