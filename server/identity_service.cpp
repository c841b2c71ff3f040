/*
 * Manages players, their passwords and their session tokens in the database. Creating an account
 * and both ways of signing in end in IssueToken, which stores the hash of a random token and
 * returns the token itself; Resolve later turns that token back into a player. Password sign-in
 * first asks CheckBackoff, and failed attempts go through RecordFailure, which sets the wait for
 * that name. Refusals are thrown as ApiError, while Resolve returns nothing for a token it does
 * not find.
 */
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

// Bytes from 0x80 up pass, so UTF-8 names are allowed; the limit of 64 counts bytes, not
// characters.
bool IdentityService::IsValidDisplayName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

SignInGrant IdentityService::CreateAccount(const std::string& name, const std::string& password) {
  if (!IsValidAccountName(name)) throw ApiError(400, "account name must be 3 to 32 letters, digits, '_', '-' or '.'");
  CheckPassword(password);
  std::string salt = RandomHex(16);
  // Derived before the transaction opens, so the slow hashing does not prolong it. The iteration
  // count is stored in the row, so changing the setting later leaves old passwords verifiable.
  std::string hash = Pbkdf2Hex(password, salt, _settings.pbkdf2Iterations);
  Player player{"", RandomHex(8), name};
  player.uid = "g" + player.servicesId;
  bool created = false;
  _db.Transaction([&](SqlSession& s) {
    // The insert itself decides whether the name is free: a conflict leaves affected at 0, which
    // becomes the 409, with no gap between a check and the write. The account name is stored in
    // lower case and the display name as typed, so "Ann" signs in as "ann" too.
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

// The back-off is kept by name, whether an account has it or not, so that its answers tell nothing either.
void IdentityService::CheckBackoff(const std::string& key) {
  if (_settings.limits.passwordBackoffMaxSeconds <= 0) return;
  std::int64_t nextTry = 0;
  _db.Transaction([&](SqlSession& s) {
    auto r = s.Exec("SELECT next_try FROM signin_failures WHERE name = ?", {key});
    if (!r.rows.empty()) nextTry = ColumnInt(r.rows[0], 0);
  });
  std::int64_t now = NowMillis();
  // Rounds up to whole seconds: 1001 ms left gives 2, so a client that waits as told is not early.
  if (nextTry > now) throw ApiError::TooMany("password_backoff", static_cast<int>((nextTry - now + 999) / 1000));
}

void IdentityService::RecordFailure(const std::string& key) {
  const LimitSettings& l = _settings.limits;
  if (l.passwordBackoffMaxSeconds <= 0) return;
  _db.Transaction([&](SqlSession& s) {
    // The lock comes before the read because the new count is computed here and not in SQL: two
    // attempts that both read 4 would both store 5.
    s.LockKey("signin:" + key);
    auto r = s.Exec("SELECT failures FROM signin_failures WHERE name = ?", {key});
    std::int64_t failures = (r.rows.empty() ? 0 : ColumnInt(r.rows[0], 0)) + 1;
    std::int64_t over = failures - l.passwordFreeFailures;
    // Free failures cost nothing, then the wait doubles up to the maximum: with 5 free failures
    // the 6th costs 1 s, the 7th 2 s, the 8th 4 s. More than 30 over takes the maximum directly,
    // which keeps the shift within range.
    std::int64_t wait = over <= 0 ? 0 : over > 30 ? l.passwordBackoffMaxSeconds
                                                  : std::min<std::int64_t>(l.passwordBackoffMaxSeconds, 1LL << (over - 1));
    std::int64_t now = NowMillis();
    s.Exec("INSERT INTO signin_failures (name, failures, next_try) VALUES (?, ?, ?)"
           " ON CONFLICT (name) DO UPDATE SET failures = excluded.failures, next_try = excluded.next_try",
           {key, failures, now + wait * 1000});
    // Failures a day past their wait are forgotten, so made-up names cannot grow the table without end.
    s.Exec("DELETE FROM signin_failures WHERE next_try < ?", {now - 24 * 3600 * 1000});
  });
}

SignInGrant IdentityService::SignIn(const std::string& name, const std::string& password) {
  // Cut to 64 bytes so that a huge name cannot become a huge key; valid names have at most 32 and
  // stay whole.
  std::string key = Lower(name.substr(0, 64));
  CheckBackoff(key);
  std::optional<SqlRow> row;
  // An impossible name or an overlong password skips the lookup but then takes the same path as an
  // unknown account, with the same answer.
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
    Pbkdf2Hex(password.substr(0, kMaxPassword), "unknown-account", _settings.pbkdf2Iterations);
    RecordFailure(key);
    throw ApiError(401, "wrong account name or password");
  }
  std::string hash = Pbkdf2Hex(password, ColumnText(*row, 3), static_cast<int>(ColumnInt(*row, 5, 1)));
  if (!ConstantTimeEquals(hash, ColumnText(*row, 4))) {
    RecordFailure(key);
    throw ApiError(401, "wrong account name or password");
  }
  if (_settings.limits.passwordBackoffMaxSeconds > 0)
    _db.Transaction([&](SqlSession& s) { s.Exec("DELETE FROM signin_failures WHERE name = ?", {key}); });
  return IssueToken(Player{ColumnText(*row, 0), ColumnText(*row, 1), ColumnText(*row, 2)});
}

// A given token must resolve: its player then gets an additional session, and a bad token is
// refused rather than replaced by a new player. Without a token each call creates a player.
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
    // Only this player's expired sessions are removed; live ones stay, so one player can be signed
    // in several times at once.
    s.Exec("DELETE FROM sessions WHERE uid = ? AND expires < ?", {player.uid, now});
    s.Exec("INSERT INTO sessions (token_hash, uid, created, expires) VALUES (?, ?, ?, ?)",
           {Sha256Hex(token), player.uid, now, expires});
  });
  return SignInGrant{player, token};
}

std::optional<Player> IdentityService::Resolve(const std::string& token) {
  // Text of any other length is turned away without a query.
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

// A token that is not stored matches no row, so signing out twice is no error.
void IdentityService::SignOut(const std::string& token) {
  _db.Transaction([&](SqlSession& s) { s.Exec("DELETE FROM sessions WHERE token_hash = ?", {Sha256Hex(token)}); });
}

void IdentityService::SetDisplayName(const std::string& uid, const std::string& name) {
  if (!IsValidDisplayName(name)) throw ApiError(400, "invalid name");
  _db.Transaction([&](SqlSession& s) { s.Exec("UPDATE players SET display_name = ? WHERE uid = ?", {name, uid}); });
}

}  // namespace umb
