/*
 * Packs access lists into bytes, stores and fetches them as extended attributes, and switches
 * inode flags by ioctl for the lifetime of an object. Setters report 0 or an errno value, so a
 * test can tell one refusal from another. InodeFlag sets and clears its flag through one
 * read-change-write helper, differing only in the change it passes.
 */
#include "support/file_attributes.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tolvane::testing {

namespace {

// Lowest byte first: 0x0102 in size 2 gives 02, then 01.
void putLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The flags of path changed by change; 0, or the errno of the refusal.
template <typename Change>
int changeFlags(const std::string& path, Change change) {
  // O_NONBLOCK keeps the open from waiting for a writer when path is a FIFO.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  int flags = 0;
  int error = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    // Kept at once, since the close below may overwrite errno.
    error = errno;
  } else {
    flags = change(flags);
    if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) error = errno;
  }
  close(fd);
  return error;
}

}  // namespace

std::string accessListBytes(std::initializer_list<AccessEntry> entries) {
  std::string bytes;
  // Four bytes of header, then eight for each entry: three entries make 28 bytes.
  putLittleEndian(bytes, 2, 4);
  for (const auto& e : entries) {
    putLittleEndian(bytes, e.tag, 2);
    putLittleEndian(bytes, e.permissions, 2);
    putLittleEndian(bytes, e.id, 4);
  }
  return bytes;
}

int setAccessList(const std::string& path, const std::string& bytes, const char* attribute) {
  return setxattr(path.c_str(), attribute, bytes.data(), bytes.size(), 0) == 0 ? 0 : errno;
}

std::string accessListOf(const std::string& path) {
  std::string bytes(4096, '\0');
  ssize_t got = getxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size());
  // The -1 of a failure must not reach resize, where it would turn into a huge size.
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

InodeFlag::InodeFlag(const std::string& path, unsigned flag) : path_(path), flag_(flag) {
  error_ = changeFlags(path_, [&](int flags) { return flags | static_cast<int>(flag_); });
}

InodeFlag::~InodeFlag() {
  // After a refused set there is nothing to take back.
  if (error_ == 0) changeFlags(path_, [&](int flags) { return flags & ~static_cast<int>(flag_); });
}

}  // namespace tolvane::testing
