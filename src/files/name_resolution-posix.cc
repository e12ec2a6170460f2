#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "files/file_error_words.h"
#include "files/name_resolution.h"
#include "process/error_reasons.h"
#include "text/text.h"

namespace tolvane {

namespace {

/// A name cut into its parts, in both spellings.
struct SplitName {
  bool absolute = false;
  std::vector<std::string> held;
  std::vector<std::string> typed;
  bool trailingSeparator = false;
};

std::vector<std::string> splitParts(const Text& name) {
  // A NUL would silently cut the name short at the system's door.
  if (name.find('\0') != Text::npos) throw Failure(kBadFileName, "bad file name: holds a NUL byte");
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (!isPathSeparator(c)) {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(std::move(part));
      part.clear();
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

SplitName splitName(const FileName& name) {
  SplitName split;
  split.absolute = !name.held.empty() && isPathSeparator(name.held.front());
  split.trailingSeparator = !name.held.empty() && isPathSeparator(name.held.back());
  split.held = splitParts(name.held);
  split.typed = splitParts(name.typed);
  // Both spellings have their separators in the same places; a name where they do not is none.
  if (split.typed.size() != split.held.size()) throw Failure(kBadFileName, "bad file name");
  return split;
}

bool equalIgnoringLetterCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  return true;
}

/// Which entries may stand for a part typed in other letter case.
enum class CaseMatches {
  kAny,
  /// In a sticky directory only the caller's own: another user's entry there may be a trap laid
  /// for the name (a link to one of the caller's files), and its name is not the one typed.
  kOwnInStickyDirectory,
};

/// Whether entry may be taken for a part spelt otherwise in directory.
class CaseMatchCheck {
 public:
  CaseMatchCheck(const std::string& directory, CaseMatches matches)
      : directory_(directory), matches_(matches) {}
  bool accepts(const struct stat& entry) {
    if (matches_ == CaseMatches::kAny) return true;
    if (!ownOnly_) {
      // A directory that cannot be looked at counts as sticky: only own entries are sure.
      struct stat st;
      ownOnly_ = stat(directory_.empty() ? "." : directory_.c_str(), &st) != 0 ||
                 (st.st_mode & S_ISVTX) != 0;
    }
    return !*ownOnly_ || entry.st_uid == geteuid();
  }

 private:
  const std::string& directory_;
  CaseMatches matches_;
  std::optional<bool> ownOnly_;
};

// A letter in the other case, so that compared bytes put small letters first.
char otherCase(char c) {
  if (isCapital(c)) return static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

// Why no one entry is taken: the entries that differ only in letter case, as a listing shows
// them (the small letter first where they differ).
Failure ambiguousName(std::vector<std::string> entries) {
  auto listed = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<unsigned char>(otherCase(x)) < static_cast<unsigned char>(otherCase(y));
    });
  };
  std::sort(entries.begin(), entries.end(), listed);
  std::string reason = "names differ only in letter case: ";
  for (size_t i = 0; i < entries.size(); ++i) reason += (i == 0 ? "" : ", ") + entries[i];
  return Failure(kBadFileName, reason);
}

/// The entry of directory that a part names: the typed spelling when it exists, else the held
/// one, else the held one's one case variant; none when there is none of these. The entries
/// spelt otherwise than typed are only those matches allows.
std::optional<std::string> findEntry(const std::string& directory, const std::string& typed,
                                     const std::string& part, CaseMatches matches) {
  struct stat st;
  if (lstat(joinPath(directory, typed).c_str(), &st) == 0) return typed;
  CaseMatchCheck check(directory, matches);
  if (typed != part && lstat(joinPath(directory, part).c_str(), &st) == 0) {
    if (check.accepts(st)) return part;
  } else if (errno != ENOENT) {
    throw openError(errno);
  }
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) {
    if (errno == EMFILE || errno == ENFILE) throw Failure(kTooManyFiles, errorReason(errno));
    // The directory part names a link to nothing or a file that is not a directory.
    if (errno == ENOENT || errno == ENOTDIR) throw Failure(kPathNotFound, errorReason(errno));
    return std::nullopt;  // an unreadable directory still serves exact names
  }
  std::vector<std::string> found;
  while (dirent* entry = readdir(listing)) {
    std::string candidate = entry->d_name;
    if (candidate == "." || candidate == ".." || !equalIgnoringLetterCase(candidate, part))
      continue;
    if (matches != CaseMatches::kAny &&
        (fstatat(dirfd(listing), candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
         !check.accepts(st)))
      continue;
    found.push_back(std::move(candidate));
  }
  closedir(listing);
  if (found.size() > 1) throw ambiguousName(std::move(found));
  if (found.empty()) return std::nullopt;
  return found.front();
}

/// Resolves every part but the last; gives the directory path.
std::string resolveDirectories(const SplitName& split, CaseMatches matches) {
  std::string path = split.absolute ? "/" : "";
  for (size_t i = 0; i + 1 < split.held.size(); ++i) {
    std::optional<std::string> entry = findEntry(path, split.typed[i], split.held[i], matches);
    if (!entry) throw Failure(kPathNotFound, "no such directory");
    path = joinPath(path, *entry);
  }
  return path;
}

}  // namespace

std::string joinPath(const std::string& directory, const std::string& part) {
  if (directory.empty()) return part;
  if (directory == "/") return "/" + part;
  return directory + "/" + part;
}

std::string resolveExistingName(const FileName& name) {
  SplitName split = splitName(name);
  if (split.held.empty()) return split.absolute ? "/" : ".";
  std::string directory = resolveDirectories(split, CaseMatches::kAny);
  std::optional<std::string> entry =
      findEntry(directory, split.typed.back(), split.held.back(), CaseMatches::kAny);
  if (!entry) throw Failure(kFileNotFound, errorReason(ENOENT));
  std::string path = joinPath(directory, *entry);
  // Left to the system, which then finds a directory or a file that is not one.
  if (split.trailingSeparator) path += "/";
  return path;
}

std::string resolveOutputName(const FileName& name) {
  SplitName split = splitName(name);
  if (split.held.empty() || split.trailingSeparator)
    throw Failure(kPathFileAccessError, "bad file name: no file part");
  // The output is written where another user could have laid a name in its way.
  std::string directory = resolveDirectories(split, CaseMatches::kOwnInStickyDirectory);
  std::optional<std::string> entry = findEntry(directory, split.typed.back(), split.held.back(),
                                               CaseMatches::kOwnInStickyDirectory);
  return joinPath(directory, entry ? *entry : split.typed.back());
}

}  // namespace tolvane
