#pragma once

#include <cstddef>

#include "rewrite/line_preparation.h"
#include "text/text.h"

namespace tolvane {

// Every search of these rewrites starts at or behind the last change, and no search can match
// inside a text just inserted. So positions are kept in the coordinates of the text as it came
// in, the changed text is assembled once from front to back, and a search never looks at a
// byte twice: linear however many IFs and commas a line holds.

/// The first occurrence of a pattern at or after a position, remembered between calls.
class ForwardSearch {
 public:
  ForwardSearch(const Text& text, const char* pattern) : text_(text), pattern_(pattern) {}
  /// 0-based position of the first match at or after from, or npos.
  size_t from(size_t from) {
    if (!(searched_ && from >= start_ && (found_ == Text::npos || found_ >= from))) {
      found_ = text_.find(pattern_, from);
      start_ = from;
      searched_ = true;
    }
    return found_;
  }

 private:
  const Text& text_;
  const char* pattern_;
  bool searched_ = false;
  size_t start_ = 0;
  size_t found_ = Text::npos;
};

/// Both copies, rebuilt front to back from the texts they were. The new texts are built in
/// kept texts that trade places with the old ones, so a line's rebuild allocates nothing; only
/// one rebuild is under way at a time.
class Rebuild {
 public:
  Rebuild(const Text& code, const Text& scan) : code_(code), scan_(scan) {
    newCode_.clear();
    newScan_.clear();
    newCode_.reserve(code.size() + 64);
    newScan_.reserve(scan.size() + 64);
  }
  /// Puts text in front of the old byte at position at (0-based).
  void insert(size_t at, const char* text) { replace(at, 0, text); }
  /// Puts text in place of count old bytes from position at.
  void replace(size_t at, size_t count, const char* text) {
    newCode_.append(code_, copied_, at - copied_);
    newScan_.append(scan_, copied_, at - copied_);
    newCode_ += text;
    newScan_ += text;
    copied_ = at + count;
    requireTextLength(static_cast<long long>(newScan_.size() + scan_.size() - copied_));
  }
  /// Adds text behind everything.
  void append(const char* text) {
    finishCopy();
    newCode_ += text;
    newScan_ += text;
    requireTextLength(static_cast<long long>(newScan_.size()));
  }
  /// Hands the new texts over.
  void finish(Text& code, Text& scan) {
    finishCopy();
    code.swap(newCode_);
    scan.swap(newScan_);
    checkAligned(code, scan);
  }

 private:
  void finishCopy() {
    newCode_.append(code_, copied_, Text::npos);
    newScan_.append(scan_, copied_, Text::npos);
    copied_ = scan_.size();
  }

  const Text& code_;
  const Text& scan_;
  inline static Text newCode_, newScan_;
  size_t copied_ = 0;
};

}  // namespace tolvane
