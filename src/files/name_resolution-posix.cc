#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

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
/// one, else the held one's one case variant; none when there is none of these.
std::optional<std::string> findEntry(const std::string& directory, const std::string& typed,
                                     const std::string& part) {
  struct stat st;
  if (typed != part && lstat(joinPath(directory, typed).c_str(), &st) == 0) return typed;
  if (lstat(joinPath(directory, part).c_str(), &st) == 0) return part;
  if (errno != ENOENT) throw openError(errno);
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
    found.push_back(std::move(candidate));
  }
  closedir(listing);
  if (found.size() > 1) throw ambiguousName(std::move(found));
  if (found.empty()) return std::nullopt;
  return found.front();
}

/// Resolves every part but the last; gives the directory path.
std::string resolveDirectories(const SplitName& split) {
  std::string path = split.absolute ? "/" : "";
  for (size_t i = 0; i + 1 < split.held.size(); ++i) {
    std::optional<std::string> entry = findEntry(path, split.typed[i], split.held[i]);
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
  std::string directory = resolveDirectories(split);
  std::optional<std::string> entry = findEntry(directory, split.typed.back(), split.held.back());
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
  std::string directory = resolveDirectories(split);
  std::optional<std::string> entry = findEntry(directory, split.typed.back(), split.held.back());
  return joinPath(directory, entry ? *entry : split.typed.back());
}

}  // namespace tolvane
