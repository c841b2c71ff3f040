#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/level_cache.h"
#include "server/player.h"
#include "server/sql_database.h"

namespace umb {

/// Reports of shared levels and what moderators do with them: one report per player and level, a level hidden
/// once the distinct reports not yet answered reach the remote-configuration value "report_hide_count"
/// (3 when unset), hiding and unhiding by hand, and the author's own view of every level's state.
/// A hidden level is in no list, search, record or download; its author sees why.
class LevelModeration {
 public:
  static constexpr std::int64_t kDefaultHideCount = 3;
  /// The reasons a player can give, as the game sends them.
  static bool IsReason(const std::string& reason);

  LevelModeration(SqlDatabase& db, LevelCache& cache) : _db(db), _cache(cache) {}

  /// "reportLevel" {"level_id", "reason"}: {"hidden": whether the level is hidden now}. Game-services
  /// accounts only (an anonymous account costs nothing to make); 409 when this player reported it already.
  nlohmann::json Report(const nlohmann::json& data, const Player& player);
  /// "getMyLevels" {"uid"}: the caller's shared levels, newest first: {"id", "name", "state" ("verifying",
  /// "public", "rejected"), "reason", "listed", "hidden", "hidden_reason", "date"}.
  nlohmann::json MyLevels(const nlohmann::json& data, const Player& player);

  struct ReportedLevel {
    std::string id, name, author;
    bool hidden = false;
    std::string hiddenReason;
    std::int64_t open = 0, answered = 0;  // reports since the last unhide, and before it
    std::vector<std::pair<std::string, std::int64_t>> reasons;  // open reports by reason
  };
  /// Every level with reports, most open reports first.
  std::vector<ReportedLevel> Reports();
  /// False when there is no such level. Hiding by hand gives the reason "hidden by a moderator"; unhiding
  /// answers the open reports, so they no longer count (their players cannot report the level again).
  bool Hide(const std::string& id);
  bool Unhide(const std::string& id);

 private:
  /// Sets the level's hidden state in the caller's transaction; the level's cached entries are dropped after it.
  static void SetHidden(SqlSession& s, const std::string& id, bool hidden, const std::string& reason,
                        std::vector<std::string>* files);
  void Dropped(const std::string& id, const std::vector<std::string>& files);

  SqlDatabase& _db;
  LevelCache& _cache;
};

}  // namespace umb
