#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/stored_program.h"

namespace tolvane::testing {

/// One line of a tokenised program: its number and its tokens.
struct StoredLine {
  unsigned number;
  std::string tokens;
};

/// A tokenised program of these lines; the links are places in memory, which the reader does not
/// follow, so any value but 0 stands for one.
inline std::string tokenised(const std::vector<StoredLine>& lines,
                             const std::string& behind = "\x1a") {
  using namespace std::string_literals;
  std::string bytes = "\xff";
  for (const auto& line : lines) {
    bytes += "\x34\x12"s;
    bytes += static_cast<char>(line.number & 0xFF);
    bytes += static_cast<char>(line.number >> 8);
    bytes += line.tokens;
    bytes += '\0';
  }
  return bytes + "\0\0"s + behind;
}

/// The listing of one line numbered 10, without the line number.
inline std::string listed(const std::string& tokens) {
  std::string text = storedProgramText(tokenised({{10, tokens}}));
  EXPECT_EQ(text.substr(0, 3), "10 ");
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  return text.substr(3, text.size() - 5);
}

/// A line's tokens and the text they list as.
struct StoredCase {
  std::string tokens;
  std::string text;
};

}  // namespace tolvane::testing
