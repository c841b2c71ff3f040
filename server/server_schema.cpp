#include "server/server_schema.h"

namespace umb {
namespace {

// Portable SQL: the same text serves SQLite and PostgreSQL (BIGINT, TEXT, DOUBLE PRECISION, upserts).
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS players ("
    " uid TEXT PRIMARY KEY, services_id TEXT UNIQUE, account_name TEXT UNIQUE, display_name TEXT NOT NULL,"
    " pw_salt TEXT, pw_hash TEXT, pw_iterations BIGINT, created BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions ("
    " token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, created BIGINT NOT NULL, expires BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS files ("
    " name TEXT PRIMARY KEY, owner TEXT NOT NULL, content TEXT NOT NULL, size BIGINT NOT NULL, updated BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS levels ("
    " id TEXT PRIMARY KEY, owner TEXT NOT NULL, name TEXT NOT NULL, user_name TEXT NOT NULL, data TEXT NOT NULL,"
    " size BIGINT NOT NULL, date BIGINT NOT NULL, downloads BIGINT NOT NULL DEFAULT 0, plays BIGINT NOT NULL DEFAULT 0)",
    // The lists page by offset: the id breaks ties of date, so pages neither overlap nor skip.
    "DROP INDEX IF EXISTS levels_by_date",
    "DROP INDEX IF EXISTS levels_by_downloads",
    "CREATE INDEX IF NOT EXISTS levels_by_date_id ON levels (date, id)",
    "CREATE INDEX IF NOT EXISTS levels_by_downloads_date_id ON levels (downloads, date, id)",
    // A player's page: the levels shared under a name, newest first.
    "CREATE INDEX IF NOT EXISTS levels_by_user_date_id ON levels (user_name, date, id)",
    "CREATE INDEX IF NOT EXISTS players_by_display_name ON players (display_name)",
    // Name search: a word's levels in date order straight from the index.
    "CREATE TABLE IF NOT EXISTS level_words ("
    " word TEXT NOT NULL, level_id TEXT NOT NULL, date BIGINT NOT NULL, PRIMARY KEY (word, level_id))",
    "CREATE INDEX IF NOT EXISTS level_words_by_date ON level_words (word, date, level_id)",
    "CREATE TABLE IF NOT EXISTS downloads (level_id TEXT NOT NULL, uid TEXT NOT NULL, PRIMARY KEY (level_id, uid))",
    "CREATE TABLE IF NOT EXISTS rate_votes ("
    " level_id TEXT NOT NULL, uid TEXT NOT NULL, rate BIGINT NOT NULL, PRIMARY KEY (level_id, uid))",
    "CREATE TABLE IF NOT EXISTS diff_votes ("
    " level_id TEXT NOT NULL, uid TEXT NOT NULL, vote BIGINT NOT NULL, PRIMARY KEY (level_id, uid))",
    "CREATE TABLE IF NOT EXISTS level_tallies ("
    " level_id TEXT PRIMARY KEY, likes BIGINT NOT NULL DEFAULT 0, dislikes BIGINT NOT NULL DEFAULT 0,"
    " diff_sum BIGINT NOT NULL DEFAULT 0, diff_count BIGINT NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS completions ("
    " uid TEXT NOT NULL, level_id TEXT NOT NULL, first_done BIGINT NOT NULL, best_score DOUBLE PRECISION,"
    " best_time DOUBLE PRECISION, total_time DOUBLE PRECISION, PRIMARY KEY (uid, level_id))",
    "CREATE TABLE IF NOT EXISTS records (path TEXT PRIMARY KEY, owner TEXT NOT NULL, json TEXT NOT NULL, updated BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS feedback ("
    " node TEXT NOT NULL, key TEXT NOT NULL, uid TEXT NOT NULL, json TEXT NOT NULL, created BIGINT NOT NULL,"
    " PRIMARY KEY (node, key, uid))",
    "CREATE TABLE IF NOT EXISTS remote_config (key TEXT PRIMARY KEY, value TEXT NOT NULL, updated BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " name TEXT NOT NULL, day TEXT NOT NULL, uid TEXT, params TEXT NOT NULL, received BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS analytics_by_name_day ON analytics_events (name, day)",
    // Bytes of analytics stored per account ("" for callers without a token) and day, for the quotas.
    "CREATE TABLE IF NOT EXISTS analytics_usage ("
    " subject TEXT NOT NULL, day TEXT NOT NULL, bytes BIGINT NOT NULL, PRIMARY KEY (subject, day))",
    // Wrong passwords by account name (existing or not), for the back-off.
    "CREATE TABLE IF NOT EXISTS signin_failures (name TEXT PRIMARY KEY, failures BIGINT NOT NULL, next_try BIGINT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS signin_failures_by_time ON signin_failures (next_try)",
    "CREATE TABLE IF NOT EXISTS scores ("
    " board TEXT NOT NULL, uid TEXT NOT NULL, best BIGINT NOT NULL, updated BIGINT NOT NULL, PRIMARY KEY (board, uid))",
    "CREATE INDEX IF NOT EXISTS scores_by_value ON scores (board, best)",
    "CREATE TABLE IF NOT EXISTS achievements ("
    " uid TEXT NOT NULL, id TEXT NOT NULL, percent DOUBLE PRECISION NOT NULL DEFAULT 0, steps BIGINT NOT NULL DEFAULT 0,"
    " updated BIGINT NOT NULL, PRIMARY KEY (uid, id))",
};

}  // namespace

void EnsureServerSchema(SqlDatabase& db) {
  db.Transaction([&](SqlSession& s) {
    // Concurrent CREATE TABLE IF NOT EXISTS can collide in PostgreSQL; a transaction-scoped lock orders the processes.
    if (db.EngineName() == "postgresql") s.Exec("SELECT pg_advisory_xact_lock(72616101)");
    for (const char* sql : kTables) s.Exec(sql);
  });
}

}  // namespace umb
