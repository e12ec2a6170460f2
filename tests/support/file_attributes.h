#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tolvane::testing {

/// One entry of an access list: its tag, its rwx bits and, for a named user or group, the id.
struct AccessEntry {
  uint16_t tag;
  uint16_t permissions;
  uint32_t id = kNoId;
  static constexpr uint32_t kNoId = 0xFFFFFFFF;
};

/// The tags of the entries, in the order the list must hold them.
inline constexpr uint16_t kOwnerEntry = 0x01, kUserEntry = 0x02, kGroupEntry = 0x04,
                          kNamedGroupEntry = 0x08, kMaskEntry = 0x10, kOtherEntry = 0x20;

/// The bytes the system keeps for an access list of these entries (version 2, little-endian).
std::string accessListBytes(std::initializer_list<AccessEntry> entries);

/// Sets the attribute (system.posix_acl_access or system.posix_acl_default) of path to bytes;
/// 0, or the errno of the refusal.
int setAccessList(const std::string& path, const std::string& bytes,
                  const char* attribute = "system.posix_acl_access");

/// The access list of path as bytes; "" when it has none.
std::string accessListOf(const std::string& path);

/// An inode flag (FS_APPEND_FL, FS_IMMUTABLE_FL) set on a file or directory for as long as the
/// object lives, so that the directory can be removed afterwards.
class InodeFlag {
 public:
  InodeFlag(const std::string& path, unsigned flag);
  ~InodeFlag();
  InodeFlag(const InodeFlag&) = delete;
  InodeFlag& operator=(const InodeFlag&) = delete;
  /// 0 when the flag is set, or the errno of the refusal.
  int error() const { return error_; }

 private:
  std::string path_;
  unsigned flag_;
  int error_ = 0;
};

}  // namespace tolvane::testing
