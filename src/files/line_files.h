#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "files/input_buffer.h"
#include "text/byte_block.h"
#include "text/short_bytes.h"
#include "text/text.h"

namespace tolvane {

/// The lines of one output file, gathered in a buffer and handed to the file in large pieces.
/// A writer of many lines takes it once from LineFiles::output instead of naming the file for
/// every line.
class LineOutput {
 public:
  /// Appends indent copies of fill, then t and CR LF.
  void writeIndentedLine(size_t indent, char fill, std::string_view t) {
    size_t length = indent + t.size() + 2;
    if (used_ + length > kSize) makeRoom(length);
    char* out = buffer_.get() + used_;
    // The indent is filled a block at a time, the first block even for no indent; the spare
    // room behind the buffer takes what the last block writes past the line.
    ByteBlock fills = ByteBlock{} + static_cast<unsigned char>(fill);
    std::memcpy(out, &fills, sizeof fills);
    for (size_t i = sizeof fills; i < indent; i += sizeof fills)
      std::memcpy(out + i, &fills, sizeof fills);
    if (!t.empty())
      copyShort(out + indent, t.data(), t.size());  // an empty view may hold no pointer
    out[indent + t.size()] = '\r';
    out[indent + t.size() + 1] = '\n';
    used_ += length;
  }
  /// Appends t and CR LF.
  void writeLine(std::string_view t) { writeIndentedLine(0, ' ', t); }
  /// Appends count lines that hold indent copies of fill alone.
  void writeIndentLines(size_t count, size_t indent, char fill);

 private:
  friend class LineFiles;
  static constexpr size_t kSize = 64 * 1024;

  explicit LineOutput(OutputStream& stream);
  [[gnu::noinline]] void makeRoom(size_t length);
  /// Hands the buffered lines to the file.
  void flush();

  OutputStream& stream_;
  // Room that is written before it is read, so it is taken without being filled first; used_
  // bytes of it hold lines.
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t used_ = 0;
};

/// The numbered sequential line files of a run, over a file system.
class LineFiles {
 public:
  /// The byte that ends the data of a text file, wherever it stands; in a stored program's
  /// listing it is data.
  static constexpr char kEndOfFileByte = 26;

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
  /// Inline for a line an earlier reader found, taken as it found it: the later passes take
  /// every line so.
  std::string_view readLineView(int n, Text& room) {
    OpenFile& f = inputFile(n);
    const std::vector<InputBuffer::KnownLine>& known = f.input->knownLines();
    // Compared as places, not as counts: the entry's place is needed anyway, and a count
    // would be worked out from the table's ends first.
    if (const InputBuffer::KnownLine* at = known.data() + f.linesRead;
        at < std::to_address(known.end())) {
      const InputBuffer::KnownLine& line = *at;
      if (line.start == f.readIndex && line.plain) {
        ++f.linesRead;
        f.readIndex = line.next;
        return {f.input->bytes().data() + line.start, line.length};
      }
    }
    return findLineView(f, n, room);
  }
  /// True when no byte of data is left in input file n. Inline, as Pass 1 asks before each line.
  bool atEnd(int n) {
    OpenFile& f = inputFile(n);
    if (std::string_view kept = f.input->bytes(); f.readIndex < kept.size())
      return static_cast<unsigned char>(kept[f.readIndex]) == f.input->endOfFileByte();
    int b = peekByte(f);
    return b == kPhysicalEnd || b == f.input->endOfFileByte();
  }
  /// Appends t and CR LF to output file n.
  void writeLine(int n, std::string_view t) { output(n).writeLine(t); }
  /// The lines of output file n, which last until it is closed. Inline, through a table of the
  /// open outputs: every line written looks its file up.
  LineOutput& output(int n) {
    if (n < 1 || n > 255 || !outputs_[n]) refuseFile(n);
    return *outputs_[n];
  }

 private:
  static constexpr int kPhysicalEnd = -1;  // what peekByte gives past the last byte

  struct OpenFile {
    bool forInput = true;
    std::shared_ptr<InputBuffer> input;
    std::unique_ptr<OutputStream> output;
    std::unique_ptr<LineOutput> lines;
    size_t readIndex = 0;
    size_t linesRead = 0;  // lines taken by readLineView that the known lines hold, no more
  };
  // Inline: every line read looks its file up.
  OpenFile& inputFile(int n) {
    if (n < 1 || n > 255 || !inputs_[n]) refuseFile(n);
    return *inputs_[n];
  }
  void openKeptInput(int n);
  int peekByte(OpenFile& f);
  // The rest of readLineView: a line no reader has found yet, or one the reading changes.
  [[gnu::noinline]] std::string_view findLineView(OpenFile& f, int n, Text& room);
  void noteFirst(OpenFile& f, size_t start, size_t length, bool plain);
  // Fails as inputFile(n) and output(n) do for a file number that is no open input or output:
  // a bad number when n is not open at all, a bad mode when it is open the other way.
  [[noreturn, gnu::noinline, gnu::cold]] void refuseFile(int n);

  FileSystem& fs_;
  std::shared_ptr<InputBuffer> kept_;
  std::array<std::unique_ptr<OpenFile>, 256> files_;
  std::array<OpenFile*, 256> inputs_{};     // files_[n] when it is an input
  std::array<LineOutput*, 256> outputs_{};  // the lines of files_[n] when it is an output
};

}  // namespace tolvane
