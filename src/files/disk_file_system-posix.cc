#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "files/disk_file_system.h"
#include "files/file_error_words.h"
#include "files/name_resolution.h"
#include "process/cleanup.h"
#include "process/error_reasons.h"

namespace tolvane {

namespace {

/// More links in a row than this are taken for a loop.
constexpr int kMaxLinkHops = 40;
/// Names of temporaries tried before the directory counts as refusing new files.
constexpr int kTemporaryTries = 100;
/// The extended attribute that holds a file's access list beyond its mode bits.
constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kAccessListNotKept[] = "the access list cannot be kept";

FileIdentity identityOf(const struct stat& st) {
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leafOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string readLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t got = readlink(path.c_str(), target.data(), target.size());
    if (got < 0) throw openError(errno);
    if (static_cast<size_t>(got) < target.size()) {
      target.resize(static_cast<size_t>(got));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

/// The kernel's rule for links in shared directories, kept whatever the system's setting says,
/// as the links are followed here: in a sticky directory all may write to, only the caller's
/// own links and those of the directory's owner are followed.
void checkLinkMayBeFollowed(const std::string& path, const struct stat& link) {
  if (link.st_uid == geteuid()) return;
  std::string directory = directoryOf(path);
  struct stat ds;
  if (stat(directory.empty() ? "." : directory.c_str(), &ds) != 0) throw openError(errno);
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((ds.st_mode & kShared) == kShared && ds.st_uid != link.st_uid)
    throw Failure(kPermissionDenied, "a link of another user in a sticky directory");
}

/// What the link at path names, once the rule above lets it be followed.
std::string linkTarget(const std::string& path, const struct stat& link) {
  checkLinkMayBeFollowed(path, link);
  std::string target = readLink(path);
  if (target.empty()) throw Failure(kPathFileAccessError, "a symbolic link to no name");
  return target;
}

/// directory with its links replaced by what they name, each checked as the kernel's rule
/// says; hops counts the links followed. A part that is not there ends the walk: what is left
/// is kept for the system to refuse.
std::string linkFreeDirectory(const std::string& directory, int& hops) {
  std::string done = !directory.empty() && directory.front() == '/' ? "/" : "";
  std::string rest = directory;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string part = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // done holds no link, so its parent is the one the system would take.
      size_t cut = done.rfind('/');
      std::string last = cut == std::string::npos ? done : done.substr(cut + 1);
      if (done.empty() || last == "..")
        done = joinPath(done, "..");
      else if (done != "/")
        done = cut == std::string::npos ? "" : cut == 0 ? "/" : done.substr(0, cut);
      continue;
    }
    std::string candidate = joinPath(done, part);
    struct stat st;
    if (lstat(candidate.c_str(), &st) != 0)
      return rest.empty() ? candidate : candidate + "/" + rest;
    if (!S_ISLNK(st.st_mode)) {
      done = candidate;
      continue;
    }
    if (++hops > kMaxLinkHops) throw Failure(kPathFileAccessError, errorReason(ELOOP));
    std::string target = linkTarget(candidate, st);
    if (target.front() == '/') done = "/";
    rest = rest.empty() ? target : target + "/" + rest;
  }
  return done;
}

/// The file a path ends at behind its symbolic links, so that replacing it keeps the links;
/// the links of its directories are checked as its own.
std::string followLinks(std::string path) {
  int hops = 0;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    if (path.find('/') != std::string::npos)
      path = joinPath(linkFreeDirectory(directoryOf(path), hops), leafOf(path));
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target = linkTarget(path, st);
    if (target.front() != '/') target = joinPath(directoryOf(path), target);
    path = target;
  }
  throw Failure(kPathFileAccessError, errorReason(ELOOP));
}

/// The inode flags (FS_APPEND_FL, FS_IMMUTABLE_FL) of the regular file leaf in directory; 0 where
/// the file system keeps none.
unsigned fileFlags(int directory, const char* leaf) {
  int fd = openat(directory, leaf, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    int flags = 0;
    bool got =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    close(fd);
    if (got) return static_cast<unsigned>(flags);
  }
  // A file this user may not read: its status tells the two flags too.
  struct statx sx;
  if (statx(directory, leaf, AT_SYMLINK_NOFOLLOW, 0, &sx) != 0) return 0;
  return ((sx.stx_attributes & STATX_ATTR_APPEND) != 0 ? FS_APPEND_FL : 0) |
         ((sx.stx_attributes & STATX_ATTR_IMMUTABLE) != 0 ? FS_IMMUTABLE_FL : 0);
}

/// The flags of a directory held open.
unsigned directoryFlags(int directory) {
  int flags = 0;
  return ioctl(directory, FS_IOC_GETFLAGS, &flags) == 0 ? static_cast<unsigned>(flags) : 0;
}

/// Refuses an immutable or append-only file or directory, with the reason given for each.
void checkFlags(unsigned flags, const char* immutable, const char* appendOnly) {
  if ((flags & FS_IMMUTABLE_FL) != 0) throw Failure(kPermissionDenied, immutable);
  if ((flags & FS_APPEND_FL) != 0) throw Failure(kPermissionDenied, appendOnly);
}

/// The access list of the file at path as the system stores it; empty when it has none or its
/// file system keeps none.
std::string accessListOf(const std::string& path) {
  for (;;) {
    ssize_t size = lgetxattr(path.c_str(), kAccessList, nullptr, 0);
    std::string list(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size >= 0) size = lgetxattr(path.c_str(), kAccessList, list.data(), list.size());
    if (size >= 0) {
      list.resize(static_cast<size_t>(size));
      return list;
    }
    if (errno == ENODATA || errno == ENOTSUP) return {};
    // Grown between the two looks: once more.
    if (errno != ERANGE) throw Failure(openFailure(errno), kAccessListNotKept);
  }
}

// Why a file that is there cannot be read or replaced: it is no regular file.
Failure notARegularFile(const struct stat& st) {
  return Failure(kPathFileAccessError,
                 S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file");
}

Failure sameFileAsInput() { return Failure(kFileAlreadyOpen, "the same file as the input"); }

mode_t currentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

/// A fresh name for a temporary: ".tolvane-" and six letters or digits.
std::string temporaryName(unsigned attempt) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) * 2654435761u ^
                            static_cast<unsigned long long>(getpid()) << 20 ^ attempt * 40503u;
  std::string name = ".tolvane-";
  for (int i = 0; i < 6; ++i) {
    name += kLetters[seed % (sizeof kLetters - 1)];
    seed = seed / (sizeof kLetters - 1) * 6364136223846793005u + 1442695040888963407u;
  }
  return name;
}

class DiskInput : public InputStream {
 public:
  DiskInput(int fd, FileIdentity id, size_t size) : fd_(fd), id_(std::move(id)), size_(size) {}
  ~DiskInput() override { close(fd_); }
  size_t read(char* buffer, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buffer, n);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno == EINTR) continue;
      throw readError(errno);
    }
  }
  const FileIdentity& identity() const override { return id_; }
  size_t sizeHint() const override { return size_; }

 private:
  int fd_;
  FileIdentity id_;
  size_t size_;
};

/// A temporary file beside the target that becomes the target at commit(). Both are named in
/// the directory held open, so that a rename or a move of that directory changes nothing.
class DiskOutput : public OutputStream {
 public:
  DiskOutput(int directory, std::string target, FileIdentity input)
      : directory_(directory), target_(std::move(target)), input_(std::move(input)) {}
  ~DiskOutput() override {
    discard();
    close(directory_);
  }

  // Makes the temporary, empty, with no access for others until its mode is set.
  void create() {
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
      std::string name = temporaryName(attempt);
      // A signal between the create and the note of its name would leave it behind.
      EndingSignalsHeld held;
      fd_ = openat(directory_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) {
        temporary_ = std::move(name);
        setPendingOutput(directory_, temporary_.c_str());
        return;
      }
      if (errno != EEXIST) throw openError(errno);
    }
    throw Failure(kPathFileAccessError, "no free name for a temporary file");
  }

  /// The file this one replaces, with its access list ("" for none), to be kept at the end.
  void replaces(const struct stat& old, std::string accessList) {
    old_ = old;
    accessList_ = std::move(accessList);
  }

  void write(const char* bytes, size_t n) override {
    while (n > 0) {
      ssize_t put = ::write(fd_, bytes, n);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw writeError(errno);
      if (put == 0) throw Failure(kDiskFull, errorReason(ENOSPC));
      bytes += put;
      n -= static_cast<size_t>(put);
    }
  }

  void commit() override {
    // After the last write, which clears set-user-ID and set-group-ID; before the sync, which
    // then makes them last with the content.
    takeOwnerAndMode();
    // A file system without fsync (EINVAL) has nothing more to sync.
    while (fsync(fd_) != 0) {
      if (errno == EINVAL) break;
      if (errno != EINTR) throw writeError(errno);
    }
    // The descriptor is released even when close reports EINTR.
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) throw writeError(errno);
    // The target may have become the input since it was opened (a link made meanwhile).
    struct stat st;
    if (!input_.empty() && fstatat(directory_, target_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(st) == input_)
      throw sameFileAsInput();
    {
      // The rename is the end of the run: once done, the run counts as finished.
      EndingSignalsHeld held;
      // On failure the temporary file stays for discard(); the target is untouched.
      if (renameat(directory_, temporary_.c_str(), directory_, target_.c_str()) != 0)
        throw writeError(errno);
      markOutputCommitted();
      clearPendingOutput();
    }
    temporary_.clear();
    // Makes the rename last; the new content is already safe, so a failure here changes nothing.
    while (fsync(directory_) != 0 && errno == EINTR) {
    }
  }

  void discard() noexcept override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) {
      unlinkat(directory_, temporary_.c_str(), 0);
      clearPendingOutput();
      temporary_.clear();
    }
  }

 private:
  // The new file keeps what it may of the old one's owner, access list and mode.
  void takeOwnerAndMode() {
    mode_t mode = 0666 & ~currentUmask();
    if (old_) {
      // Keeping the owner needs privilege; without it the file is the user's own, as any new one.
      bool ownerKept = fchown(fd_, old_->st_uid, old_->st_gid) == 0;
      struct stat now;
      if (!ownerKept && fstat(fd_, &now) == 0)
        ownerKept = now.st_uid == old_->st_uid && now.st_gid == old_->st_gid;
      // Set-user and set-group rights go with the owner they were given for.
      mode = old_->st_mode & (ownerKept ? 07777 : 01777);
      takeAccessList();
    }
    // After the owner and the list, as a change of owner clears the set-user and set-group bits
    // and a list may clear set-group. A file system without modes keeps its own.
    [[maybe_unused]] int modeKept = fchmod(fd_, mode);
  }

  // The old file's list, or none when it had none: a list the directory's default gave the
  // temporary would grant what the old file did not.
  void takeAccessList() {
    int kept = accessList_.empty()
                   ? fremovexattr(fd_, kAccessList)
                   : fsetxattr(fd_, kAccessList, accessList_.data(), accessList_.size(), 0);
    if (kept != 0 && !(accessList_.empty() && (errno == ENODATA || errno == ENOTSUP)))
      throw Failure(writeFailure(errno), kAccessListNotKept);
  }

  int directory_;
  int fd_ = -1;
  std::string temporary_;
  std::string target_;
  FileIdentity input_;
  std::optional<struct stat> old_;
  std::string accessList_;
};

}  // namespace

std::unique_ptr<InputStream> DiskFileSystem::openInput(const FileName& name) {
  std::string path = resolveExistingName(name);
  // O_NONBLOCK: a FIFO or a device must not hold the open; it is refused right after.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw openError(errno);
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    throw openError(error);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    throw notARegularFile(st);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  try {
    return std::make_unique<DiskInput>(fd, identityOf(st), static_cast<size_t>(st.st_size));
  } catch (...) {
    close(fd);
    throw;
  }
}

std::unique_ptr<OutputStream> DiskFileSystem::createOutput(const FileName& name,
                                                           const FileIdentity& input) {
  // Resolved once: from here on the target is a name in a directory held open.
  std::string path = followLinks(resolveOutputName(name));
  std::string directory = directoryOf(path);
  std::string leaf = leafOf(path);
  int dir = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    throw errno == ENOENT ? Failure(kPathNotFound, "no such directory") : openError(errno);
  std::unique_ptr<DiskOutput> output;
  try {
    output = std::make_unique<DiskOutput>(dir, leaf, input);
  } catch (...) {
    close(dir);
    throw;
  }

  // In an append-only directory no rename works, nor the removal of the temporary.
  checkFlags(directoryFlags(dir), "immutable directory", "append-only directory");
  struct stat st;
  bool exists = fstatat(dir, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) throw openError(errno);
  std::string accessList;
  if (exists) {
    // The converter never writes over the file it reads, however that file is named.
    if (!input.empty() && identityOf(st) == input) throw sameFileAsInput();
    // Only a plain file is replaced; a directory or a device such as /dev/null never is.
    if (!S_ISREG(st.st_mode)) throw notARegularFile(st);
    // In a sticky directory only the owner of a file or of the directory may replace it; the
    // rename at the end would fail after the whole conversion.
    struct stat ds;
    uid_t user = geteuid();
    if (fstat(dir, &ds) == 0 && (ds.st_mode & S_ISVTX) != 0 && user != 0 && st.st_uid != user &&
        ds.st_uid != user)
      throw Failure(kPermissionDenied, "another user's file in a sticky directory");
    // The rename could not replace an append-only or immutable file: refused now, not after the
    // whole conversion.
    checkFlags(fileFlags(dir, leaf.c_str()), "immutable file", "append-only file");
    // A write-protected target stays protected, although the rename could replace it.
    if (faccessat(dir, leaf.c_str(), W_OK, AT_EACCESS) != 0) throw openError(errno);
    accessList = accessListOf(path);
  }
  output->create();
  if (exists) output->replaces(st, std::move(accessList));
  return output;
}

}  // namespace tolvane
