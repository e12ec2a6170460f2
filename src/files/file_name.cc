#include "files/file_name.h"

namespace tolvane {

namespace {

// Drops the blanks at both ends of part; true when that leaves nothing of a part that held some.
bool trimBlanks(Text& part) {
  size_t start = part.find_first_not_of(' ');
  if (start == Text::npos) {
    bool vanished = !part.empty();
    part.clear();
    return vanished;
  }
  part.erase(part.find_last_not_of(' ') + 1);
  part.erase(0, start);
  return false;
}

}  // namespace

Text trimmedFileName(const Text& name) {
  Text result;
  Text part;
  for (char c : name) {
    if (!isPathSeparator(c)) {
      part += c;
      continue;
    }
    // A part of blanks alone would vanish, and "/" behind it could then make the name absolute.
    if (trimBlanks(part))
      throw Failure(kBadFileName, "bad file name: a directory part of blanks alone");
    result += part;
    result += c;
    part.clear();
  }
  trimBlanks(part);  // an empty file part is refused below
  if (size_t dot = part.rfind('.'); dot != Text::npos) {
    size_t from = dot;
    while (from > 0 && part[from - 1] == ' ') --from;
    part.erase(from, dot - from);
  }
  if (part.empty()) throw Failure(kBadFileName, "bad file name: no file part");
  if (part[0] == '.' && part.find('.', 1) == Text::npos)
    throw Failure(kBadFileName, "bad file name: nothing in front of the extension");
  return result + part;
}

FileName trimmedFileName(const FileName& name) {
  return FileName(trimmedFileName(name.held), trimmedFileName(name.typed));
}

Text reachedFileName(const Text& name) {
  try {
    return trimmedFileName(name);
  } catch (const Failure&) {
    return name;
  }
}

}  // namespace tolvane
