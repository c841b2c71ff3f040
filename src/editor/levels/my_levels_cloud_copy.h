#pragma once
#include "services/cloud/own_levels_copy.h"

namespace umb {

/// The player's own levels as they travel with the cloud copy: the list's records, each level's file, its
/// verified flag and its editor camera. A load merges: the cloud's levels come first and replace this device's
/// of the same key; levels only this device has stay after them.
///
/// Record: {"levels": [record...], "files": {key: stored level text}, "verified": [key...],
/// "cameras": {key: [x, y, zoom]}}. Keys are data keys (32 hexadecimal digits and the creation ticks), so a
/// record from the cloud can name no other file of the profile.
class MyLevelsCloudCopy : public OwnLevelsCopy {
 public:
  bool Pack(nlohmann::json* record, std::string* error) override;
  int LocalCount() override;
  int Count(const nlohmann::json& record, std::string* reason) override;
  nlohmann::json PrepareUndo(const nlohmann::json& record) override;
  bool Apply(const nlohmann::json& record, std::string* error) override;
  bool Undo(const nlohmann::json& undo, std::string* error) override;

  /// 32 lower-case hexadecimal digits followed by 1 to 19 decimal digits.
  static bool IsDataKey(const std::string& key);
};

}  // namespace umb
