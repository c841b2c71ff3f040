#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

namespace umb {

/// Every JSON text the server reads passes here first: a flat scan (no recursion) that refuses nesting deeper
/// than a bound, so the recursive parser, copies and writers behind it never run deeper than that.
class JsonGuard {
 public:
  static constexpr int kBodyDepth = 32;

  /// Whether `text` nests at most `maxDepth` levels and no object has more than `maxMembers` members.
  static bool Check(std::string_view text, int maxDepth, std::size_t maxMembers = static_cast<std::size_t>(-1));
  /// A request body as JSON (an empty body is an empty object); ApiError(400) when it is not JSON or nests too
  /// deep.
  static nlohmann::json ParseBody(std::string_view text, int maxDepth = kBodyDepth);
};

}  // namespace umb
