#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "persistence/user_data.h"

namespace umb {

class Backend;
class OwnLevelsCopy;

/// The player's cloud copy on the backend: the progress record at "android/<player id>" and, when own levels
/// travel, their record at "android_levels/<player id>". Reads check the records whole before anyone uses them.
class CloudRecords {
 public:
  static constexpr const char* kRootNode = "android";
  static constexpr const char* kLevelsRootNode = "android_levels";

  struct ReadResult {
    bool ok = false;       ///< the backend answered
    bool present = false;  ///< a progress record is there
    UserData data;
    /// Why the copy cannot be loaded (a record that is not whole, a check that does not match); empty when fine.
    std::string problem;
    /// The record is whole but its check does not match (`problem` says so too).
    bool checkMismatch = false;
    /// The own-level record (null when none is stored or none travel) and its level count (-1 without one).
    nlohmann::json levels;
    int levelCount = -1;
  };

  /// The backend installed at the time of each step (it may be replaced while a request runs); null: none.
  using BackendRef = std::function<Backend*()>;

  /// Reads both records and checks them; `ownLevels` may be null. Logs as the load does.
  static void Read(const BackendRef& backend, const std::string& playerId, OwnLevelsCopy* ownLevels,
                   std::function<void(ReadResult)> done);
  enum class WriteResult { Ok, LevelsFailed, ProgressFailed };
  /// Writes the own-level record first (when given), then the progress record; stops at the first failure.
  static void Write(const BackendRef& backend, const std::string& playerId, const std::string& progressJson,
                    const std::string* levelsJson, std::function<void(WriteResult)> done);
  /// The record's JSON text: "{" + "\"key\":\"value\"" entries joined by "," + "}".
  static std::string dictToJson(const UserData::Dict& dict);
};

}  // namespace umb
