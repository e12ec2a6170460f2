#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "text/files/file_system.h"
#include "text/files/input_buffer.h"
#include "text/text.h"

namespace tolvane {

/// The numbered sequential line files of a run, over a file system.
class LineFiles {
 public:
  /// Line files whose bytes come from and go to fs.
  explicit LineFiles(FileSystem& fs);
  ~LineFiles();

  /// Opens the existing file name for reading as file n. Its bytes are read as the lines are
  /// asked for and kept as the run's input; closing file n ends reading from the disk.
  void openInput(const FileName& name, int n);
  /// Opens the kept input again as file n, from its first byte; nothing is opened by name.
  void reopenInput(int n);
  /// The kept input, for a step that decodes its bytes before they are read as lines; none
  /// before openInput.
  InputBuffer* keptInput() { return kept_.get(); }
  /// Opens a new output for name as file n; the target is replaced when file n is closed.
  void openOutput(const FileName& name, int n);
  /// Writes out an output file and puts it in place, then frees n; a free n is ignored.
  void closeFile(int n);
  /// Closes every input and lets the kept input go; every output still open is discarded, its
  /// target left as it was.
  void abandonAll() noexcept;
  /// The next line of input file n, without its line end, into line, whose room is kept from
  /// line to line.
  void readLine(int n, Text& line);
  /// The next line of input file n as a view into the kept input, which lasts until the next
  /// line is read; a line the reading changes (a NUL dropped, an LF kept) is made in room.
  std::string_view readLineView(int n, Text& room);
  /// True when no byte of data is left in input file n.
  bool atEnd(int n);
  /// Appends t and CR LF to output file n.
  void writeLine(int n, std::string_view t);
  /// Appends indent copies of fill, then t and CR LF, to output file n.
  void writeIndentedLine(int n, size_t indent, char fill, std::string_view t);

 private:
  struct OpenFile;
  OpenFile& file(int n);
  OpenFile& inputFile(int n);
  void openKeptInput(int n);
  int peekByte(OpenFile& f);
  [[gnu::noinline]] std::string_view findLineView(OpenFile& f, int n, Text& room);
  [[gnu::noinline]] void makeRoom(OpenFile& f, size_t length);

  FileSystem& fs_;
  std::shared_ptr<InputBuffer> kept_;
  std::array<std::unique_ptr<OpenFile>, 256> files_;
};

}  // namespace tolvane
