#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/player.h"

namespace umb {

/// Reading the values of a callable function's map: a wrong type or a value out of range is the caller's
/// mistake (ApiError 400), never a crash.
class FunctionArgs {
 public:
  static const nlohmann::json& Field(const nlohmann::json& data, const char* key);
  /// A missing optional text reads as empty.
  static std::string Text(const nlohmann::json& data, const char* key, std::size_t maxLen, bool required);
  static std::int64_t Integer(const nlohmann::json& data, const char* key, std::int64_t lo, std::int64_t hi);
  static void CheckUid(const nlohmann::json& data, const Player& player);

  /// A shared level's id (20 lower-case hexadecimal digits); 404 for anything else.
  static bool IsLevelId(const std::string& id);

  /// A recorded run: the level frame it claims to reach the goal in, the finger by frame, and the digest of the
  /// document it was played on (empty when the client did not say).
  struct Run {
    std::int64_t frames = 0;
    std::string recording;
    std::string digest;
  };
  /// The run in "frames", "recording" and "level_digest"; nothing when there is no "recording" and it is not
  /// required. A recording that is not a run, is too large, or claims fewer frames than it holds is refused.
  static std::optional<Run> ReadRun(const nlohmann::json& data, bool required);
};

}  // namespace umb
