/*
 * Scans JSON text in one pass, keeping an explicit stack of open brackets, to refuse deep nesting
 * or oversized objects before ParseBody runs the real parser. The scan judges no syntax beyond a
 * stray closing bracket; mismatched or unclosed brackets are left for the parser to refuse.
 */
#include "server/json_guard.h"

#include <vector>

#include "server/api_error.h"

namespace umb {

bool JsonGuard::Check(std::string_view text, int maxDepth, std::size_t maxMembers) {
  // One frame per open bracket; an object's members are counted by the commas at its own level.
  std::vector<std::size_t> members;
  std::vector<bool> isObject;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skipping the character after a backslash keeps an escaped quote from ending the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '{':
      case '[':
        if (static_cast<int>(members.size()) >= maxDepth) return false;
        members.push_back(1);
        isObject.push_back(c == '{');
        break;
      case '}':
      case ']':
        if (members.empty()) return false;
        members.pop_back();
        isObject.pop_back();
        break;
      case ',':
        // A frame starts at 1, so two commas in an object mean three members.
        if (!members.empty() && isObject.back() && ++members.back() > maxMembers) return false;
        break;
      default: break;
    }
  }
  return true;
}

nlohmann::json JsonGuard::ParseBody(std::string_view text, int maxDepth) {
  if (text.empty()) return nlohmann::json::object();
  if (!Check(text, maxDepth)) throw ApiError(400, "body nests too deep");
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) throw ApiError(400, "body is not JSON");
  return j;
}

}  // namespace umb
