#include "server/identity_service.h"

#include <algorithm>
#include <cctype>

#include "server/api_error.h"
#include "server/crypto_utils.h"

namespace umb {
namespace {

constexpr std::size_t kMinPassword = 6;
constexpr std::size_t kMaxPassword = 128;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void CheckPassword(const std::string& password) {
  if (password.size() < kMinPassword || password.size() > kMaxPassword)
    throw ApiError(400, "password must have 6 to 128 characters");
}

}  // namespace

bool IdentityService::IsValidAccountName(const std::string& name) {
  if (name.size() < 3 || name.size() > 32) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

bool IdentityService::IsValidDisplayName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

SignInGrant IdentityService::CreateAccount(const std::string& name, const std::string& password) {
  if (!IsValidAccountName(name)) throw ApiError(400, "account name must be 3 to 32 letters, digits, '_', '-' or '.'");
  CheckPassword(password);
  std::string salt = RandomHex(16);
  std::string hash = Pbkdf2Hex(password, salt, _settings.pbkdf2Iterations);
  Player player{"", RandomHex(8), name};
  player.uid = "g" + player.servicesId;
  bool created = false;
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec(
        "INSERT INTO players (uid, services_id, account_name, display_name, pw_salt, pw_hash, pw_iterations, created)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
        {player.uid, player.servicesId, Lower(name), name, salt, hash,
         static_cast<std::int64_t>(_settings.pbkdf2Iterations), NowMillis()});
    created = r.affected == 1;
  });
  if (!created) throw ApiError(409, "account name is taken");
  return IssueToken(player);
}

SignInGrant IdentityService::SignIn(const std::string& name, const std::string& password) {
  std::optional<SqlRow> row;
  if (IsValidAccountName(name) && password.size() <= kMaxPassword) {
    _db.Transaction([&](SqlSession& s) {
      auto r = s.Exec(
          "SELECT uid, services_id, display_name, pw_salt, pw_hash, pw_iterations FROM players WHERE account_name = ?",
          {Lower(name)});
      if (!r.rows.empty()) row = r.rows[0];
    });
  }
  if (!row) {
    // Spend the same time as a real check so that unknown names cannot be told apart by timing.
    Pbkdf2Hex(password, "unknown-account", _settings.pbkdf2Iterations);
    throw ApiError(401, "wrong account name or password");
  }
  std::string hash = Pbkdf2Hex(password, ColumnText(*row, 3), static_cast<int>(ColumnInt(*row, 5, 1)));
  if (!ConstantTimeEquals(hash, ColumnText(*row, 4))) throw ApiError(401, "wrong account name or password");
  return IssueToken(Player{ColumnText(*row, 0), ColumnText(*row, 1), ColumnText(*row, 2)});
}

SignInGrant IdentityService::SignInAnonymously(const std::string& servicesToken) {
  if (!servicesToken.empty()) {
    if (auto player = Resolve(servicesToken)) return IssueToken(*player);
    throw ApiError(401, "invalid or expired token");
  }
  Player player{"a" + RandomHex(8), "", "anonymous"};
  _db.Transaction([&](SqlSession& s) {
    s.Exec("INSERT INTO players (uid, display_name, created) VALUES (?, ?, ?)",
           {player.uid, player.displayName, NowMillis()});
  });
  return IssueToken(player);
}

SignInGrant IdentityService::IssueToken(const Player& player) {
  std::string token = RandomHex(32);
  std::int64_t now = NowMillis();
  std::int64_t expires = now + _settings.sessionLifetimeDays * 24 * 3600 * 1000;
  _db.Transaction([&](SqlSession& s) {
    s.Exec("DELETE FROM sessions WHERE uid = ? AND expires < ?", {player.uid, now});
    s.Exec("INSERT INTO sessions (token_hash, uid, created, expires) VALUES (?, ?, ?, ?)",
           {Sha256Hex(token), player.uid, now, expires});
  });
  return SignInGrant{player, token};
}

std::optional<Player> IdentityService::Resolve(const std::string& token) {
  if (token.size() != 64) return std::nullopt;
  std::optional<Player> player;
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec(
        "SELECT p.uid, p.services_id, p.display_name FROM sessions t JOIN players p ON p.uid = t.uid"
        " WHERE t.token_hash = ? AND t.expires > ?",
        {Sha256Hex(token), NowMillis()});
    if (!r.rows.empty()) player = Player{ColumnText(r.rows[0], 0), ColumnText(r.rows[0], 1), ColumnText(r.rows[0], 2)};
  });
  return player;
}

void IdentityService::SignOut(const std::string& token) {
  _db.Transaction([&](SqlSession& s) { s.Exec("DELETE FROM sessions WHERE token_hash = ?", {Sha256Hex(token)}); });
}

void IdentityService::SetDisplayName(const std::string& uid, const std::string& name) {
  if (!IsValidDisplayName(name)) throw ApiError(400, "invalid name");
  _db.Transaction([&](SqlSession& s) { s.Exec("UPDATE players SET display_name = ? WHERE uid = ?", {name, uid}); });
}

}  // namespace umb
