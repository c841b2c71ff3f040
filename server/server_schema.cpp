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
    // A share waiting for the server's own replay of its recording; at most one per level (the newest).
    "CREATE TABLE IF NOT EXISTS level_pending ("
    " level_id TEXT PRIMARY KEY, name TEXT NOT NULL, user_name TEXT NOT NULL, content TEXT NOT NULL,"
    " size BIGINT NOT NULL, digest TEXT NOT NULL, recording TEXT NOT NULL, frames BIGINT NOT NULL,"
    " token TEXT NOT NULL, claimed_until BIGINT NOT NULL DEFAULT 0, queued BIGINT NOT NULL)",
    // The verified version of each published level, as downloads get it: written by the server alone.
    "CREATE TABLE IF NOT EXISTS level_files ("
    " name TEXT PRIMARY KEY, level_id TEXT NOT NULL, content TEXT NOT NULL, size BIGINT NOT NULL, digest TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS level_files_by_level ON level_files (level_id)",
    // Verified runs: each player's best per level ("b" + three digits for the built-in levels).
    "CREATE TABLE IF NOT EXISTS run_records ("
    " level_id TEXT NOT NULL, uid TEXT NOT NULL, frames BIGINT NOT NULL, user_name TEXT NOT NULL,"
    " recording TEXT NOT NULL, ghost TEXT NOT NULL, achieved BIGINT NOT NULL, PRIMARY KEY (level_id, uid))",
    "CREATE INDEX IF NOT EXISTS run_records_by_time ON run_records (level_id, frames, achieved)",
    // A player's page: the times held under a name.
    "CREATE INDEX IF NOT EXISTS run_records_by_user ON run_records (user_name, achieved)",
    // The newest run each player sent per level, and what the check made of it.
    "CREATE TABLE IF NOT EXISTS run_submissions ("
    " level_id TEXT NOT NULL, uid TEXT NOT NULL, frames BIGINT NOT NULL, digest TEXT NOT NULL,"
    " recording TEXT NOT NULL, state TEXT NOT NULL, reason TEXT NOT NULL, token TEXT NOT NULL,"
    " claimed_until BIGINT NOT NULL DEFAULT 0, submitted BIGINT NOT NULL, PRIMARY KEY (level_id, uid))",
    "CREATE INDEX IF NOT EXISTS run_submissions_by_state ON run_submissions (state, submitted)",
    "CREATE TABLE IF NOT EXISTS level_reports ("
    " level_id TEXT NOT NULL, uid TEXT NOT NULL, reason TEXT NOT NULL, created BIGINT NOT NULL,"
    " cleared BIGINT NOT NULL DEFAULT 0, PRIMARY KEY (level_id, uid))",
};

struct Column {
  const char* table;
  const char* name;
  const char* declaration;
};

// Columns of later versions, added to stores made before them. Levels shared before the check existed keep
// being listed as they were.
const Column kAddedColumns[] = {
    {"levels", "state", "TEXT NOT NULL DEFAULT 'public'"},
    {"levels", "reason", "TEXT NOT NULL DEFAULT ''"},
    {"levels", "published", "BIGINT NOT NULL DEFAULT 1"},
    {"levels", "hidden", "BIGINT NOT NULL DEFAULT 0"},
    {"levels", "hidden_reason", "TEXT NOT NULL DEFAULT ''"},
    {"levels", "listed", "BIGINT NOT NULL DEFAULT 1"},
    {"levels", "digest", "TEXT NOT NULL DEFAULT ''"},
};

// What the lists walk: only listed levels, in their orders.
const char* const kLaterIndexes[] = {
    "CREATE INDEX IF NOT EXISTS levels_listed_by_date ON levels (listed, date, id)",
    "CREATE INDEX IF NOT EXISTS levels_listed_by_downloads ON levels (listed, downloads, date, id)",
    "CREATE INDEX IF NOT EXISTS levels_by_owner ON levels (owner)",
};

bool HasColumn(SqlSession& s, bool postgres, const char* table, const char* column) {
  if (postgres)
    return !s.Exec("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema()"
                   " AND table_name = ? AND column_name = ?",
                   {std::string(table), std::string(column)})
                .rows.empty();
  return !s.Exec(std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?", {std::string(column)})
              .rows.empty();
}

}  // namespace

void EnsureServerSchema(SqlDatabase& db) {
  db.Transaction([&](SqlSession& s) {
    // Concurrent CREATE TABLE IF NOT EXISTS can collide in PostgreSQL; a transaction-scoped lock orders the processes.
    if (db.EngineName() == "postgresql") s.Exec("SELECT pg_advisory_xact_lock(72616101)");
    for (const char* sql : kTables) s.Exec(sql);
    bool postgres = db.EngineName() == "postgresql";
    for (const Column& c : kAddedColumns)
      if (!HasColumn(s, postgres, c.table, c.name))
        s.Exec(std::string("ALTER TABLE ") + c.table + " ADD COLUMN " + c.name + " " + c.declaration);
    for (const char* sql : kLaterIndexes) s.Exec(sql);
    // Levels listed before the server kept copies of its own: their uploaded file becomes the copy players get.
    s.Exec("INSERT INTO level_files (name, level_id, content, size, digest)"
           " SELECT l.data, l.id, f.content, f.size, '' FROM levels l JOIN files f ON f.name = l.data"
           " WHERE l.published = 1 AND NOT EXISTS (SELECT 1 FROM level_files x WHERE x.level_id = l.id)"
           " ON CONFLICT DO NOTHING");
  });
}

}  // namespace umb
