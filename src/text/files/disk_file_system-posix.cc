#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "text/files/disk_file_system.h"
#include "text/files/file_error_words.h"
#include "text/files/name_resolution.h"
#include "text/process/cleanup.h"

namespace tolvane {

namespace {

/// More links in a row than this are taken for a loop.
constexpr int kMaxLinkHops = 40;

FileIdentity identityOf(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string readLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t got = readlink(path.c_str(), target.data(), target.size());
    if (got < 0) throw Failure(openFailure(errno));
    if (static_cast<size_t>(got) < target.size()) {
      target.resize(static_cast<size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

/// The file a path ends at behind its symbolic links, so that replacing it keeps the links.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target = readLink(path);
    if (target.empty()) throw Failure(kPathFileAccessError);
    if (target.front() != '/') {
      target = joinPath(directoryOf(path), target);
    }
    path = target;
  }
  throw Failure(kPathFileAccessError);
}

mode_t currentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

/// Holds back the ending signals while a temporary file exists but is not yet registered.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

class DiskInput : public InputStream {
 public:
  DiskInput(int fd, FileIdentity id, size_t size) : fd_(fd), id_(std::move(id)), size_(size) {}
  ~DiskInput() override { close(fd_); }
  size_t read(char* buffer, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, n);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw Failure(errno == EACCES ? kPermissionDenied : kPathFileAccessError);
    }
  }
  const FileIdentity& identity() const override { return id_; }
  size_t sizeHint() const override { return size_; }

 private:
  int fd_;
  FileIdentity id_;
  size_t size_;
};

/// A temporary file beside the target that becomes the target at commit().
class DiskOutput : public OutputStream {
 public:
  DiskOutput(int fd, std::string temporary, std::string target)
      : fd_(fd), temporary_(std::move(temporary)), target_(std::move(target)) {}
  ~DiskOutput() override { discard(); }
  void write(const char* bytes, size_t n) override {
    while (n > 0) {
      ssize_t put = ::write(fd_, bytes, n);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw Failure(writeFailure(errno));
      if (put == 0) throw Failure(kDiskFull);
      bytes += put;
      n -= static_cast<size_t>(put);
    }
  }
  void commit() override {
    // A file system without fsync (EINVAL) has nothing more to sync.
    if (fsync(fd_) != 0 && errno != EINVAL) throw Failure(writeFailure(errno));
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) throw Failure(writeFailure(errno));
    // On failure the temporary file stays for discard(); the target is untouched.
    if (rename(temporary_.c_str(), target_.c_str()) != 0) throw Failure(writeFailure(errno));
    setPendingOutput(nullptr);
    temporary_.clear();
    syncDirectory();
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
  // Makes the rename last; the new content is already safe, so a failure here changes nothing.
  void syncDirectory() noexcept {
    std::string directory = directoryOf(target_);
    int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
  }

  int fd_;
  std::string temporary_;
  std::string target_;
};

}  // namespace

std::unique_ptr<InputStream> DiskFileSystem::openInput(const FileName& name) {
  std::string path = resolveExistingName(name);
  // O_NONBLOCK: a FIFO or a device must not hold the open; it is refused right after.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw Failure(openFailure(errno));
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    throw Failure(kPathFileAccessError);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<DiskInput>(fd, identityOf(st), static_cast<size_t>(st.st_size));
}

std::optional<FileIdentity> DiskFileSystem::identify(const FileName& name) {
  try {
    std::string path = followLinks(resolveOutputName(name));
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return identityOf(st);
  } catch (const Failure&) {
    return std::nullopt;  // createOutput then fails with the words
  }
}

std::unique_ptr<OutputStream> DiskFileSystem::createOutput(const FileName& name) {
  std::string target = followLinks(resolveOutputName(name));
  mode_t mode = 0666 & ~currentUmask();
  struct stat st;
  bool exists = lstat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw Failure(openFailure(errno));
  if (exists) {
    // Only a plain file is replaced; a directory or a device such as /dev/null never is.
    if (!S_ISREG(st.st_mode)) throw Failure(kPathFileAccessError);
    // A write-protected target stays protected, although the rename could replace it.
    if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      throw Failure(openFailure(errno));
    mode = st.st_mode & 0777;
  }

  std::string temporary = joinPath(directoryOf(target), ".tolvane-XXXXXX");
  EndingSignalsHeld held;
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw Failure(errno == ENOENT ? kPathNotFound : openFailure(errno));
  setPendingOutput(temporary.c_str());
  std::unique_ptr<DiskOutput> output;
  try {
    output = std::make_unique<DiskOutput>(fd, temporary, target);
  } catch (...) {
    close(fd);
    unlink(temporary.c_str());
    setPendingOutput(nullptr);
    throw;
  }
  // Keeping the owner needs privilege; without it the file is the user's own, as any new one.
  [[maybe_unused]] int ownerKept = exists ? fchown(fd, st.st_uid, st.st_gid) : 0;
  // A file system without modes keeps its own.
  [[maybe_unused]] int modeKept = fchmod(fd, mode);
  return output;
}

}  // namespace tolvane
