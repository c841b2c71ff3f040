#pragma once
#include <optional>
#include <string>

#include "server/player.h"
#include "server/server_settings.h"
#include "server/sql_database.h"

namespace umb {

/// Accounts (name + slow salted password hash), anonymous accounts and bearer tokens (stored only as hashes).
class IdentityService {
 public:
  IdentityService(SqlDatabase& db, const ServerSettings& settings) : _db(db), _settings(settings) {}

  SignInGrant CreateAccount(const std::string& name, const std::string& password);
  SignInGrant SignIn(const std::string& name, const std::string& password);
  /// A new token; bound to the player of `servicesToken` when that is a valid token, else to a new anonymous player.
  SignInGrant SignInAnonymously(const std::string& servicesToken);
  std::optional<Player> Resolve(const std::string& token);
  void SignOut(const std::string& token);
  void SetDisplayName(const std::string& uid, const std::string& name);

  static bool IsValidAccountName(const std::string& name);
  static bool IsValidDisplayName(const std::string& name);

 private:
  SignInGrant IssueToken(const Player& player);
  void CheckBackoff(const std::string& key);
  void RecordFailure(const std::string& key);

  SqlDatabase& _db;
  const ServerSettings& _settings;
};

}  // namespace umb
