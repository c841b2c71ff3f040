#pragma once
#include <map>
#include <string>

#include "server/sql_database.h"

namespace umb {

/// Operator-set values of the four remote-configuration keys; unset keys leave the game's defaults.
class RemoteConfigStore {
 public:
  explicit RemoteConfigStore(SqlDatabase& db) : _db(db) {}

  /// Throws ApiError(400) for an unknown key or a value of the wrong form.
  void Set(const std::string& key, const std::string& value);
  void Unset(const std::string& key);
  std::map<std::string, std::string> All();

  static bool IsKnownKey(const std::string& key);

 private:
  SqlDatabase& _db;
};

}  // namespace umb
