#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/level_list_type.h"
#include "core/level_play_type.h"

namespace umb {

/// One cached online list; defined by the online service client, which alone reads and writes the cache.
struct ListCacheData;

/// The current play request, carried from the scene that starts a level into the play scene.
class GlobalDataManager {
 public:
  /// Created (and initialised) on first use; lives as long as the process.
  static GlobalDataManager& Instance();

  std::string CurrentMapData;
  std::string CurrentLevelId;
  float CurrentLevelDiff = 0;
  LevelListType LevelType = LevelListType::MyLevel;
  LevelPlayType PlayType = LevelPlayType::Normal;
  bool WasLevelEditorUnlocked = false;
  int LevelEditorMinLevel = 20;
  bool ForceOpenLevelEditor = false;
  std::map<std::string, std::shared_ptr<ListCacheData>> OnlineCacheLevels;
  float CachedTime = 60;

  bool IsEditorMode() const { return PlayType == LevelPlayType::Editor; }
  bool IsOnlineLevel() const { return PlayType == LevelPlayType::Online; }

  /// Reads the stored force-open flag of the editor (the main menu calls it each time it opens).
  void Initialize();
  /// Plays the stored current level (callers store it first; `level` is not consulted).
  void DoPlayNormalLevel(int level);
  /// Test play of the level being edited, read again from its file. False (nothing changed) when level
  /// storage is not available.
  bool DoPlayEditingLevel();
  void DoPlayOnlineLevel(const std::string& levelId, const std::string& data, float diff);
  void DoEditLevel(const std::string& levelId);
  /// Restarts the level being played, by play type.
  void ResetCurrentLevel();
  /// True when forced open or when the first LevelEditorMinLevel levels have recorded times above 0.1 s.
  bool IsLevelEditorUnlocked() const;

 private:
  GlobalDataManager() = default;
};

}  // namespace umb
