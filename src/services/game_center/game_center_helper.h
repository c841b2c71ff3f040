#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class Backend;
class GameServices;
class SignInListener;

/// The game's side of the platform game services: sign-in, the best-score and best-level leaderboards and
/// the 25 achievements. Everything is static; the component only does the set-up when the first scene makes
/// it. Its collaborators come from InstallGameServices; without game services every report is dropped with a
/// log line and sign-in fails.
class GameCenterHelper : public Component {
 public:
  // Identifiers of the game's registration with the platform (settings, not logic).
  static inline std::string LEADERBOARD_BEST_SCORE = "umbrafen.best_score";
  static inline std::string LEADERBOARD_BEST_LEVEL = "umbrafen.best_level";
  static inline std::string ACHIEVE_LEVEL1 = "umbrafen.level1";
  static inline std::string ACHIEVE_LEVEL2 = "umbrafen.level2";
  static inline std::string ACHIEVE_LEVEL5 = "umbrafen.level5";
  static inline std::string ACHIEVE_LEVEL10 = "umbrafen.level10";
  static inline std::string ACHIEVE_LEVEL15 = "umbrafen.level15";
  static inline std::string ACHIEVE_LEVEL20 = "umbrafen.level20";
  static inline std::string ACHIEVE_LEVEL25 = "umbrafen.level25";
  static inline std::string ACHIEVE_LEVEL30 = "umbrafen.level30";
  static inline std::string ACHIEVE_LEVEL35 = "umbrafen.level35";
  static inline std::string ACHIEVE_LEVEL40 = "umbrafen.level40";
  static inline std::string ACHIEVE_LEVEL45 = "umbrafen.level45";
  static inline std::string ACHIEVE_LEVEL50 = "umbrafen.level50";
  static inline std::string ACHIEVE_LEVEL54 = "umbrafen.level54";
  static inline std::string ACHIEVE_LEVEL60 = "umbrafen.level60";
  static inline std::string ACHIEVE_JUMP100 = "umbrafen.jump100";
  static inline std::string ACHIEVE_JUMP200 = "umbrafen.jump200";
  static inline std::string ACHIEVE_JUMP400 = "umbrafen.jump400";
  static inline std::string ACHIEVE_WALL100 = "umbrafen.wall100";
  static inline std::string ACHIEVE_WALL200 = "umbrafen.wall200";
  static inline std::string ACHIEVE_WALL400 = "umbrafen.wall400";
  static inline std::string ACHIEVE_DEAD50 = "umbrafen.dead50";
  static inline std::string ACHIEVE_DEAD100 = "umbrafen.dead100";
  static inline std::string ACHIEVE_DEAD200 = "umbrafen.dead200";
  static inline std::string ACHIEVE_DEAD500 = "umbrafen.dead500";
  static inline std::string ACHIEVE_DEAD1000 = "umbrafen.dead1000";

  enum class AchievementKind { Level, Jump, Wall, Dead };
  /// One achievement as the game knows it: what it counts, its threshold (levels or steps) and its texts.
  struct AchievementInfo {
    const std::string* id;
    AchievementKind kind;
    int threshold;
    const char* name;   ///< the analytics name ("LEVEL05", "JUMP100")
    const char* title;  ///< shown on the achievements screen
    const char* description;
  };
  /// All 25, levels first, each family lowest first.
  static const std::array<AchievementInfo, 25>& Achievements();

  using BoolCallback = std::function<void(bool)>;

  void Awake() override;

  static bool IsLoggedIn();
  /// Signs in through the platform's sign-in screen unless signed in already; callback(success) follows.
  static void Login(BoolCallback callback);
  static void showLeaderboard();
  static void showAchievements();
  static void reportScore(long long score);
  /// Submits the stored score and level to the leaderboards (a sign-in), then calls `done` whatever the answers.
  static void ReportStoredBest(std::function<void()> done);
  static void reportLevel(int level);
  /// Progress in percent; no sign-in test here (the platform drops it when signed out).
  static void reportAchievement(const std::string& achievementId, double progress);
  static void reportJumpAchievements(bool force);
  static void reportHitWallAchievements(bool force);
  static void reportDeadCountAchievement(bool force);
  static void reportLevelAchievement(bool force);
  static void reportCacheAchievements();

  /// What InstallGameServices hands over (each may be null); they must live until the next call.
  static void Use(Backend* backend, GameServices* services, SignInListener* signIn);
  /// The installed game services, or null.
  static GameServices* Services();
  /// The installed backend (the service windows test reachability with it), or null.
  static Backend* ServiceBackend();
};

}  // namespace umb
