#pragma once
#include <string_view>

namespace umb {

/// A lexical pass over JSON text before it is parsed: refuses nesting deeper than `maxDepth` and objects with
/// more than `maxMembers` members (ordered objects insert in linear time, so a huge one would be quadratic).
class JsonShapeGuard {
 public:
  static bool Check(std::string_view text, int maxDepth, int maxMembers);
};

}  // namespace umb
