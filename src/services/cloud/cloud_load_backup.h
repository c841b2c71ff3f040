#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/user_data.h"

namespace umb {

class OwnLevelsCopy;

/// A cloud load that one touch takes back: before the loaded copy replaces anything, the device's whole progress
/// store and the own-level files the load replaces are kept in the profile folder (ProgressBackup), until the
/// next cloud save or the undo.
class CloudLoadBackup {
 public:
  /// Keeps the backup, then writes `data` and, when given (not null) and `ownLevels` is connected, the own-level
  /// record `levels` to the device. False with `error` when the load could not be made whole: the device is then
  /// as it was (the backup could not be written, or a file or the store failed and everything was put back).
  static bool Apply(const UserData& data, const nlohmann::json& levels, OwnLevelsCopy* ownLevels,
                    const std::string& stamp, std::string* error);
  /// A backup of the state before the last load is kept.
  static bool CanUndo();
  /// Puts the store and the own-level files back exactly as the backup has them, then drops the backup.
  /// False with `error` when the backup is damaged or could not be written back (the backup is kept then).
  static bool Undo(OwnLevelsCopy* ownLevels, std::string* error);
  /// Drops the backup (a cloud save makes it stale).
  static void Discard();
};

}  // namespace umb
