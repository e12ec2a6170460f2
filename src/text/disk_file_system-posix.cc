/*
 * Reads regular files and replaces output files through a temporary. Output bytes go to a new file
 * beside the target, which takes the target's name only at commit; until then the old content
 * stays in place. An output dropped without a commit is discarded by its destructor, which removes
 * the temporary. System call errors reach the caller as Failure.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "text/cleanup.h"
#include "text/disk_file_system.h"

namespace tolvane {

namespace {

[[noreturn]] void failOpen(int error) {
  switch (error) {
    case ENOENT: throw Failure("File not found");
    case ENOTDIR: throw Failure("Path not found");
    case EACCES:
    case EPERM: throw Failure("Permission denied");
    case EMFILE:
    case ENFILE: throw Failure("Too many files");
    case ENAMETOOLONG: throw Failure("Bad file name");
    default: throw Failure("Path/File access error");
  }
}

// Device and inode together identify a file, so two names or links for one file compare equal.
FileIdentity identityOf(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

class DiskInput : public InputStream {
 public:
  DiskInput(int fd, FileIdentity id) : fd_(fd), id_(std::move(id)) {}
  ~DiskInput() override { close(fd_); }
  size_t read(char* buffer, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, n);
      // Zero is passed on as the end of the file; a call interrupted by a signal is repeated.
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw Failure("Path/File access error");
    }
  }
  const FileIdentity& identity() const override { return id_; }

 private:
  int fd_;
  FileIdentity id_;
};

class DiskOutput : public OutputStream {
 public:
  DiskOutput(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {
    setPendingOutput(temporary_.c_str());
  }
  ~DiskOutput() override { discard(); }
  void write(const char* bytes, size_t n) override {
    while (n > 0) {
      ssize_t put = ::write(fd_, bytes, n);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw Failure(errno == ENOSPC || errno == EFBIG ? "Disk full" : "Path/File access error");
      if (put == 0) throw Failure("Disk full");
      // A write may take only part of the bytes: if 4 of 10 are taken, the loop goes on with the
      // other 6.
      bytes += put;
      n -= static_cast<size_t>(put);
    }
  }
  void commit() override {
    // Synced before the rename, so that the target's name is not given to content still unwritten.
    // EINVAL means the file cannot be synced and is let through.
    if (fsync(fd_) != 0 && errno != EINVAL) throw Failure(errno == ENOSPC ? "Disk full" : "Path/File access error");
    if (close(fd_) != 0) {
      // Cleared on failure too, or discard would close the same number again.
      fd_ = -1;
      throw Failure("Path/File access error");
    }
    fd_ = -1;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) throw Failure("Path/File access error");
    setPendingOutput(nullptr);
    // An empty name tells discard that nothing is left to remove; after a failed rename it is
    // still set, so the temporary is unlinked.
    temporary_.clear();
  }
  void discard() noexcept override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
      unlink(temporary_.c_str());
      setPendingOutput(nullptr);
      temporary_.clear();
    }
  }

 private:
  int fd_;
  std::string temporary_;
  std::string target_;
};

}  // namespace

std::unique_ptr<InputStream> DiskFileSystem::openInput(const Text& name) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the file type check.
  int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) failOpen(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw Failure("Path/File access error");
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DiskInput>(fd, identityOf(st));
}

std::optional<FileIdentity> DiskFileSystem::identify(const Text& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return std::nullopt;
  return identityOf(st);
}

std::unique_ptr<OutputStream> DiskFileSystem::createOutput(const Text& name) {
  std::string temporary = name + ".tolvane-XXXXXX";
  // mkstemp replaces the six X in place, so temporary then holds the real name.
  int fd = mkstemp(temporary.data());
  if (fd < 0) failOpen(errno);
  return std::make_unique<DiskOutput>(fd, temporary, name);
}

}  // namespace tolvane
