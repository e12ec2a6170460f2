#include "files/line_files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/byte_scan.h"
#include "text/case_folding.h"

namespace tolvane {

namespace {

constexpr char kEndOfFileByte = LineFiles::kEndOfFileByte;

constexpr const char* kDeviceNames[] = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                        "LPT1", "LPT2", "LPT3", "PIPE"};

void checkNumber(int n) {
  if (n < 1 || n > 255) throw Failure(kBadFileNameOrNumber);
}

// The name handed to the file system, its blanks dropped as the old file system did; refuses,
// with the system's words, a name that may not be opened at all.
FileName checkedFileName(const FileName& given) {
  if (given.held.empty()) throw Failure(kBadFileNameOrNumber, "bad file name: empty");
  FileName name = trimmedFileName(given);
  if (name.held.find_first_of("*?") != Text::npos)
    throw Failure(kBadFileName, "bad file name: holds * or ?");
  if (name.held.size() >= 5 && name.held[4] == ':') {
    Text device = name.held.substr(0, 4);
    for (char& c : device) c = upperAscii(c);
    for (const char* known : kDeviceNames)
      if (device == known)
        throw Failure(kDeviceUnavailable, "names the device " + device + ":, which is not here");
  }
  return name;
}

}  // namespace

LineFiles::LineFiles(FileSystem& fs) : fs_(fs) {}

LineFiles::~LineFiles() { abandonAll(); }

void LineFiles::openInput(const FileName& given, int n) {
  checkNumber(n);
  FileName name = checkedFileName(given);
  if (files_[n]) throw Failure(kFileAlreadyOpen);
  kept_ = std::make_shared<InputBuffer>(fs_.openInput(name));
  openKeptInput(n);
}

void LineFiles::reopenInput(int n) {
  checkNumber(n);
  if (files_[n]) throw Failure(kFileAlreadyOpen);
  if (!kept_) throw Failure(kBadFileNameOrNumber);
  kept_->stopReading();
  openKeptInput(n);
}

void LineFiles::openKeptInput(int n) {
  auto f = std::make_unique<OpenFile>();
  f->input = kept_;
  inputs_[n] = f.get();
  files_[n] = std::move(f);
}

void LineFiles::openOutput(const FileName& given, int n) {
  checkNumber(n);
  FileName name = checkedFileName(given);
  if (files_[n]) throw Failure(kFileAlreadyOpen);
  auto f = std::make_unique<OpenFile>();
  f->forInput = false;
  // The converter never writes over the file it is reading, however that file is named.
  f->output = fs_.createOutput(name, kept_ ? kept_->identity() : FileIdentity());
  f->lines.reset(new LineOutput(*f->output));
  outputs_[n] = f->lines.get();
  files_[n] = std::move(f);
}

void LineFiles::closeFile(int n) {
  if (n < 1 || n > 255 || !files_[n]) return;
  std::unique_ptr<OpenFile> f = std::move(files_[n]);
  inputs_[n] = nullptr;
  outputs_[n] = nullptr;
  if (f->forInput) {
    f->input->stopReading();
  } else {
    try {
      f->lines->flush();
      f->output->commit();
    } catch (...) {
      f->output->discard();
      throw;
    }
  }
}

void LineFiles::abandonAll() noexcept {
  for (auto& f : files_) {
    if (f && !f->forInput) f->output->discard();
    f.reset();
  }
  inputs_.fill(nullptr);
  outputs_.fill(nullptr);
  kept_.reset();
}

int LineFiles::peekByte(OpenFile& f) {
  if (f.readIndex >= f.input->bytes().size() && !f.input->grow()) return kPhysicalEnd;
  return static_cast<unsigned char>(f.input->bytes()[f.readIndex]);
}

namespace {

bool endsRun(char c) { return c == '\r' || c == '\n' || c == '\0' || c == kEndOfFileByte; }

// The end of the run of plain bytes from p on: the first byte that ends or breaks a line (CR,
// LF, NUL, end of file). Each of them is below 27, and in a program almost every such byte is
// one of them: the bytes below 27 are marked a block at a time, then looked at one by one.
[[gnu::always_inline]] inline const char* plainRunEnd(const char* p, const char* end) {
  std::string_view run(p, static_cast<size_t>(end - p));
  size_t stop = firstFound(
      run, 0, [](const char* at) { return bitsOf(blockAt(at) < 27); },
      [p](size_t q) { return endsRun(p[q]); });
  return stop == kNotFound ? end : p + stop;
}

}  // namespace

void LineFiles::readLine(int n, Text& line) {
  OpenFile& f = inputFile(n);
  const int endByte = f.input->endOfFileByte();
  if (int b = peekByte(f); b == kPhysicalEnd || b == endByte) throw Failure(kInputPastEndOfFile);
  line.clear();
  const bool lfEndsLines = f.input->lfEndsLines();
  auto put = [&line](int b) {
    if (line.size() >= static_cast<size_t>(kMaxTextLength)) throw Failure(kStringTooLong);
    line.push_back(static_cast<char>(b));
  };
  for (;;) {
    // Plain bytes are taken in runs straight from the buffer.
    if (std::string_view kept = f.input->bytes(); f.readIndex < kept.size()) {
      const char* start = kept.data() + f.readIndex;
      const char* stop = plainRunEnd(start, kept.data() + kept.size());
      if (stop > start) {
        size_t run = static_cast<size_t>(stop - start);
        if (line.size() + run > static_cast<size_t>(kMaxTextLength)) throw Failure(kStringTooLong);
        line.append(start, run);
        f.readIndex += run;
      }
    }
    int b = peekByte(f);
    if (b == kPhysicalEnd || b == endByte) return;
    ++f.readIndex;
    if (b == 0) continue;
    if (b == '\r') {
      if (peekByte(f) == '\n') ++f.readIndex;
      return;
    }
    if (b == '\n' && lfEndsLines) return;
    put(b);
    if (b == '\n') {
      // LF continues the line; LFs and one CR directly behind it are data too.
      while (peekByte(f) == '\n') {
        ++f.readIndex;
        put('\n');
      }
      if (peekByte(f) == '\r') {
        ++f.readIndex;
        put('\r');
      }
    }
  }
}

namespace {

// Notes, from start on, the lines a view serves whose ends the bytes read so far show, up to as
// many as a run reads: one walk over the buffer, instead of a search for each line. It stops
// before any line the search must decide (its end not read yet, a NUL, an LF that does not end
// it, too long); that one is searched for when it is read. True when the line at start is noted.
bool noteLinesAhead(InputBuffer& input, size_t start, bool lfEndsLines) {
  const int endByte = input.endOfFileByte();
  const size_t before = input.knownLines().size();
  const std::string_view kept = input.bytes();
  // Past this no line's positions fit a KnownLine: such lines are searched for.
  const size_t limit = std::min<size_t>(kept.size(), UINT32_MAX - 1);
  if (before >= InputBuffer::kMostLines || start >= limit) return false;
  const char* const data = kept.data();
  const char* const end = data + limit;
  const char* p = data + start;
  for (size_t room = InputBuffer::kMostLines - before; room > 0; --room) {
    const char* stop = plainRunEnd(p, end);
    const size_t length = static_cast<size_t>(stop - p);
    if (stop == end || length > static_cast<size_t>(kMaxTextLength)) break;
    const char* next = stop + 1;
    if (*stop == '\r') {
      if (next == end) break;  // an LF may follow
      if (*next == '\n') ++next;
    } else if (*stop == '\n') {
      if (!lfEndsLines) break;
    } else {
      // The end-of-file byte ends the line before it, and the input; no line begins there.
      if (static_cast<unsigned char>(*stop) == endByte && length > 0)
        input.noteLine(static_cast<size_t>(p - data), length, static_cast<size_t>(stop - data),
                       true);
      break;  // that, a NUL, or a byte 26 that is data
    }
    input.noteLine(static_cast<size_t>(p - data), length, static_cast<size_t>(next - data), true);
    p = next;
  }
  return input.knownLines().size() > before;
}

}  // namespace

// Notes the line f has read from start on, which no reader had found, and counts it as taken;
// a line the table cannot hold is not counted, so that the count never passes its end.
void LineFiles::noteFirst(OpenFile& f, size_t start, size_t length, bool plain) {
  f.input->noteLine(start, length, f.readIndex, plain);
  f.linesRead = f.input->knownLines().size();
}

std::string_view LineFiles::findLineView(OpenFile& f, int n, Text& room) {
  const std::vector<InputBuffer::KnownLine>& known = f.input->knownLines();
  if (f.linesRead < known.size() && known[f.linesRead].start == f.readIndex) {
    ++f.linesRead;  // a line found before that the reading changes: read again
    readLine(n, room);
    return room;
  }
  const int endByte = f.input->endOfFileByte();
  if (int b = peekByte(f); b == kPhysicalEnd || b == endByte) throw Failure(kInputPastEndOfFile);
  const bool lfEndsLines = f.input->lfEndsLines();  // before any view: it may read on
  const bool first = f.linesRead == known.size();
  if (first && noteLinesAhead(*f.input, f.readIndex, lfEndsLines)) return readLineView(n, room);
  if (!first) ++f.linesRead;  // a first line is counted once it is noted
  const size_t start = f.readIndex;
  size_t stop = start;
  for (;;) {
    std::string_view kept = f.input->bytes();
    stop = static_cast<size_t>(plainRunEnd(kept.data() + stop, kept.data() + kept.size()) -
                               kept.data());
    // A run longer than any line is too long whatever ends it: no more is read for it.
    if (stop < kept.size() || stop - start > static_cast<size_t>(kMaxTextLength) ||
        !f.input->grow())
      break;
  }
  // Growing may have moved the bytes: the view is taken once they are all there.
  std::string_view kept = f.input->bytes();
  int b = stop < kept.size() ? static_cast<unsigned char>(kept[stop]) : kPhysicalEnd;
  // A byte 26 there ends the input, or is data (a listing's) that the search takes.
  if (b == 0 || (b == '\n' && !lfEndsLines) || (b == kEndOfFileByte && b != endByte)) {
    f.readIndex = start;
    readLine(n, room);
    if (first) noteFirst(f, start, 0, false);
    return room;
  }
  if (stop - start > static_cast<size_t>(kMaxTextLength)) throw Failure(kStringTooLong);
  f.readIndex = stop;
  if (b == '\n') {
    ++f.readIndex;
  } else if (b == '\r') {
    ++f.readIndex;
    if (peekByte(f) == '\n') ++f.readIndex;
  }
  if (first) noteFirst(f, start, stop - start, true);
  return f.input->bytes().substr(start, stop - start);
}

// Out of the way of the lookups, which run for every line.
void LineFiles::refuseFile(int n) {
  if (n < 1 || n > 255 || !files_[n]) throw Failure(kBadFileNameOrNumber);
  throw Failure(kBadFileMode);
}

// The spare bytes behind the buffer take what a block of fill writes past a short line.
LineOutput::LineOutput(OutputStream& stream)
    : stream_(stream), buffer_(new char[kSize + kBlockSize]), size_(kSize) {}

void LineOutput::flush() {
  if (used_ > 0) stream_.write(buffer_.get(), used_);
  used_ = 0;
}

// Up to two blocks long, such a line is made once and then stored as one or two blocks for each
// of them.
void LineOutput::writeIndentLines(size_t count, size_t indent, char fill) {
  size_t length = indent + 2;
  if (length > 2 * kBlockSize) {
    for (; count > 0; --count) writeIndentedLine(indent, fill, {});
    return;
  }
  char line[2 * kBlockSize] = {};
  std::memset(line, fill, indent);
  line[indent] = '\r';
  line[indent + 1] = '\n';
  ByteBlock first = blockAt(line), second = blockAt(line + kBlockSize);
  for (; count > 0; --count) {
    if (used_ + length > kSize) makeRoom(length);
    char* out = buffer_.get() + used_;
    std::memcpy(out, &first, sizeof first);
    if (length > sizeof first) std::memcpy(out + sizeof first, &second, sizeof second);
    used_ += length;
  }
}

// Flushing the buffer, and growing it for one long line: out of the way of writeIndentedLine,
// since few lines need it.
void LineOutput::makeRoom(size_t length) {
  flush();
  if (length > size_) {
    buffer_.reset(new char[length + kBlockSize]);  // empty now: nothing to keep
    size_ = length;
  }
}

}  // namespace tolvane
