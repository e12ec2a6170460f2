#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/line_files.h"
#include "support/line_reading.h"

namespace tolvane::testing {

/// A file whose bytes come from a text that the test may change while it is open, or from one
/// line repeated without end; it counts what is read.
class LiveFileSystem : public FileSystem {
 public:
  std::unique_ptr<InputStream> openInput(const FileName&) override {
    return std::make_unique<Stream>(*this);
  }
  std::unique_ptr<OutputStream> createOutput(const FileName&, const FileIdentity&) override {
    throw Failure(kPathFileAccessError);
  }
  std::string content;
  std::string repeatedLine;  // when set, the file is this, again and again
  size_t bytesRead = 0;

 private:
  class Stream : public InputStream {
   public:
    explicit Stream(LiveFileSystem& fs) : fs_(fs) {}
    size_t read(char* buffer, size_t n) override {
      size_t k = 0;
      if (!fs_.repeatedLine.empty()) {
        for (; k < n; ++k, ++position_)
          buffer[k] = fs_.repeatedLine[position_ % fs_.repeatedLine.size()];
      } else if (position_ < fs_.content.size()) {
        k = std::min(n, fs_.content.size() - position_);
        std::memcpy(buffer, fs_.content.data() + position_, k);
        position_ += k;
      }
      fs_.bytesRead += k;
      return k;
    }
    const FileIdentity& identity() const override { return id_; }

   private:
    LiveFileSystem& fs_;
    size_t position_ = 0;
    FileIdentity id_ = "live";
  };
};

/// Every line left in input file n.
inline std::vector<Text> readToEnd(LineFiles& files, int n) {
  std::vector<Text> lines;
  while (!files.atEnd(n)) lines.push_back(readLine(files, n));
  return lines;
}

}  // namespace tolvane::testing
