#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/local_date_time.h"

namespace umb {

/// One of the player's own levels: its name, creation and update times (100 ns ticks since 0001-01-01, local
/// time), the key that names its file, verified flag and camera entry, and its online id once shared.
struct MyLevelModel {
  std::string Name;
  std::int64_t CreatedTime = 0;
  std::int64_t UpdatedTime = 0;
  std::string DataKey;
  std::string OnlineLevelId;

  static MyLevelModel Parse(const nlohmann::ordered_json& obj);
  static nlohmann::ordered_json ToJson(const std::optional<MyLevelModel>& model);
  /// A new record made now: empty name, both times now, a fresh key (32 hex digits, then the ticks).
  static MyLevelModel CreateNew();

  static std::int64_t ToTicks(const LocalDateTime& t);
  static LocalDateTime FromTicks(std::int64_t ticks);
  /// "YYYY/MM/DD".
  static std::string DateText(std::int64_t ticks);

  /// The stored list (compressed JSON array under the store's own-level key); empty when it is damaged.
  static std::vector<MyLevelModel> LoadList();
  static void SaveList(const std::vector<MyLevelModel>& levels);
};

}  // namespace umb
