/*
 * Scans the text once with a stack of open brackets and stops at the first limit passed; it does
 * not check that the text is valid JSON.
 */
#include "level/json_shape_guard.h"

#include <vector>

namespace umb {

bool JsonShapeGuard::Check(std::string_view text, int maxDepth, int maxMembers) {
  struct Frame {
    bool object;
    int members;
  };
  std::vector<Frame> stack;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '{':
      case '[':
        if (static_cast<int>(stack.size()) >= maxDepth) return false;
        // Starts at one because members are commas plus one.
        stack.push_back({c == '{', 1});
        break;
      case '}':
      case ']':
        if (stack.empty()) return false;
        stack.pop_back();
        break;
      case ',':
        if (!stack.empty() && stack.back().object && ++stack.back().members > maxMembers) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace umb
