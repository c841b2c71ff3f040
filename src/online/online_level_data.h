#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace umb {

/// One shared level as the server lists it; also the element of the stored downloaded-levels list.
struct OnlineLevelData {
  std::string Id;
  std::string Name;
  std::string UserName;
  std::int64_t Downloads = 0;
  std::int64_t Play = 0;
  float Difficulty = 0;
  std::int64_t DifficultyCount = 0;
  std::int64_t Like = 0;
  std::int64_t Dislike = 0;
  std::int64_t UploadDate = 0;
  std::string Data;
  std::int64_t Size = 0;

  /// A record from a function result (backend encoding): none for a non-map or an empty id.
  static std::optional<OnlineLevelData> Parse(const nlohmann::json& obj);
  /// A record from its stored encoding (no defaults, no dropping); none when `js` is not such an object.
  static std::optional<OnlineLevelData> ParseStored(const nlohmann::ordered_json& js);
  /// The stored encoding: the twelve keys in their fixed order.
  nlohmann::ordered_json ToJson() const;

  static std::string GetString(const nlohmann::json* dict, const char* field, const std::string& defaultString);
  static std::int64_t GetLong(const nlohmann::json* dict, const char* field, std::int64_t defaultVal);
  static float GetFloat(const nlohmann::json* dict, const char* field, float defaultVal);
};

using OnlineLevelList = std::vector<OnlineLevelData>;

/// One cached list of the online service client, with the local time it was stored.
struct ListCacheData {
  std::chrono::system_clock::time_point UpdateTime;
  std::shared_ptr<OnlineLevelList> Data;
};

}  // namespace umb
