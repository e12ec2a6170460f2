/*
 * Takes a typed line apart into its single item: a quoted one may hold commas, while a comma in a
 * bare one gives none.
 */
#include "console/answer.h"

namespace tolvane {

namespace {

bool isSkippable(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::optional<Text> parseAnswer(const Text& typed) {
  size_t p = 0;
  while (p < typed.size() && isSkippable(typed[p])) ++p;
  if (p < typed.size() && typed[p] == '"') {
    size_t close = typed.find('"', p + 1);
    if (close == Text::npos) return typed.substr(p + 1);
    for (size_t q = close + 1; q < typed.size(); ++q)
      if (!isSkippable(typed[q])) return std::nullopt;
    return typed.substr(p + 1, close - p - 1);
  }
  size_t comma = typed.find(',', p);
  if (comma != Text::npos) return std::nullopt;
  Text item = typed.substr(p);
  // For an empty item find_last_not_of gives npos, and npos + 1 wraps to 0.
  item.erase(item.find_last_not_of(' ') + 1);
  return item;
}

}  // namespace tolvane
