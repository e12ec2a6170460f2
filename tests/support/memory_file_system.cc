/*
 * Backs the file system interface with a map from names to bytes. An input stream reads from its
 * own copy of the bytes, and an output stream gathers its bytes privately until commit moves them
 * into the map, so an uncommitted file never shows there. A file's identity is simply its held
 * name.
 */
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace tolvane {

namespace {

class MemoryInput : public InputStream {
 public:
  MemoryInput(const std::string& bytes, FileIdentity id) : bytes_(bytes), id_(std::move(id)) {}
  size_t read(char* buffer, size_t n) override {
    // position_ never passes the size, so the subtraction cannot wrap, and at the end k is 0.
    size_t k = std::min(n, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, k);
    position_ += k;
    return k;
  }
  const FileIdentity& identity() const override { return id_; }
  size_t sizeHint() const override { return bytes_.size(); }

 private:
  std::string bytes_;
  size_t position_ = 0;
  FileIdentity id_;
};

class MemoryOutput : public OutputStream {
 public:
  MemoryOutput(MemoryFileSystem& fs, std::string name) : fs_(fs), name_(std::move(name)) {}
  void write(const char* bytes, size_t n) override {
    // Checked before appending: a refused write adds nothing, and one that ends exactly at the
    // limit still passes.
    if (bytes_.size() + n > fs_.sizeLimit) throw Failure(kDiskFull);
    bytes_.append(bytes, n);
  }
  void commit() override { fs_.files[name_] = std::move(bytes_); }
  void discard() noexcept override { bytes_.clear(); }

 private:
  MemoryFileSystem& fs_;
  std::string name_;
  std::string bytes_;
};

}  // namespace

std::unique_ptr<InputStream> MemoryFileSystem::openInput(const FileName& name) {
  auto it = files.find(name.held);
  if (it == files.end()) throw Failure(kFileNotFound);
  return std::make_unique<MemoryInput>(it->second, name.held);
}

std::unique_ptr<OutputStream> MemoryFileSystem::createOutput(const FileName& name,
                                                             const FileIdentity& input) {
  // Writing over the file being read is refused by comparing the name with the input's identity.
  if (name.held == input) throw Failure(kFileAlreadyOpen);
  return std::make_unique<MemoryOutput>(*this, name.held);
}

}  // namespace tolvane
