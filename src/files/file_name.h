#pragma once

#include "text/text.h"

namespace tolvane {

/// A file name as the run holds it and as the user typed it: byte for byte the same places
/// from the command line (held upper-cased), the user's own characters from a prompt.
struct FileName {
  /// A name typed exactly as it is held.
  FileName(const Text& name) : held(name), typed(name) {}  // NOLINT(google-explicit-constructor)
  FileName(Text heldName, Text typedName)
      : held(std::move(heldName)), typed(std::move(typedName)) {}

  Text held;
  Text typed;
};

/// Whether c separates directories in a name; both slashes do.
constexpr bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

/// name as the old file system read it, which padded names with blanks: in every part of the
/// path the blanks at its start and end, and those right in front of the file part's last ".",
/// dropped. Fails ("Bad file name") for a directory part of blanks alone, an empty file part, or
/// one whose only "." is its first byte.
Text trimmedFileName(const Text& name);
/// Both spellings of name trimmed alike.
FileName trimmedFileName(const FileName& name);
/// A name as it reaches the file system (trimmedFileName), or as given when that refuses it.
Text reachedFileName(const Text& name);

}  // namespace tolvane
