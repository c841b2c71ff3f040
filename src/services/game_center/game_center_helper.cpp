/*
 * Carries the game's stored score, level and counters to the platform game services and opens the
 * leaderboard and achievement screens behind a sign-in. The shared state is one file-local record
 * of borrowed pointers, so Use has to fill it before a report or a sign-in can get through. Login
 * answers its callback only after the stored best values were submitted, and OpenAfterSignIn
 * builds on that to send the cached achievements before a screen opens. Jump, wall and death
 * reports share one path: read the stored count, report the whole family, then announce the
 * highest threshold reached.
 */
#include "services/game_center/game_center_helper.h"

#include <algorithm>

#include "core/score_helper.h"
#include "persistence/user_default.h"
#include "platform/log/debug.h"
#include "platform/services/game_services.h"
#include "services/analytics/analytics_helper.h"
#include "services/game_center/achievements_dialog.h"
#include "services/game_center/leaderboard_dialog.h"
#include "services/game_center/sign_in_listener.h"
#include "services/game_center/sign_in_dialog.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

namespace {

using Kind = GameCenterHelper::AchievementKind;

// Borrowed pointers that nothing here deletes. Each may be null, so test one before calling
// through it.
struct Installed {
  Backend* backend = nullptr;
  GameServices* services = nullptr;
  SignInListener* signIn = nullptr;
};
Installed g_installed;

// Achievements of one counter family, lowest threshold first.
std::vector<const GameCenterHelper::AchievementInfo*> Family(Kind kind) {
  std::vector<const GameCenterHelper::AchievementInfo*> out;
  // The collected addresses stay valid after the return because Achievements() hands out a
  // reference to a static array. Table order is kept, and ReportCounterFamily depends on that.
  for (const auto& a : GameCenterHelper::Achievements())
    if (a.kind == kind) out.push_back(&a);
  return out;
}

// Steps 1 to 3 of a counter family; returns the highest reached achievement, or null.
const GameCenterHelper::AchievementInfo* ReportCounterFamily(Kind kind, int count, bool force) {
  GameServices* gs = GameCenterHelper::Services();
  auto family = Family(kind);
  // Without force, one step is added to every achievement of the family whatever `count` says, so
  // this has to run once for each counted event. With force, the stored count is sent as an
  // absolute value and may be repeated freely.
  for (const auto* a : family) {
    if (force) {
      // 150 jumps give 150, 75 and 37.5 percent for the thresholds 100, 200 and 400. Values above
      // 100 are passed on unclamped.
      GameCenterHelper::reportAchievement(*a->id, static_cast<double>(count) * 100.0 / a->threshold);
    } else if (gs && gs->IsSignedIn()) {
      // Signed out the platform would refuse each step; the forced report after the next sign-in catches up.
      gs->IncrementAchievement(*a->id, 1, nullptr);
    }
  }
  // On the forced path reportAchievement already logs each dropped report, so this line covers the
  // steps only.
  if (!gs && !force) Debug::Log("GameCenter: no game services, steps dropped");
  const GameCenterHelper::AchievementInfo* reached = nullptr;
  // Thresholds ascend, so the last match is the highest: 250 deaths pass 50, 100 and 200 and end
  // on DEAD200. The result depends on the stored count alone, not on whether the platform took the
  // reports.
  for (const auto* a : family)
    if (count >= a->threshold) reached = a;
  return reached;
}

// Sends the analytics event once per achievement id, kept by a flag in UserDefault. Only the
// highest reached achievement comes in here, so a threshold that was skipped because the count
// jumped from below 100 to 200 gets neither flag nor event.
void AnnounceOnce(const GameCenterHelper::AchievementInfo* reached) {
  if (!reached || UserDefault::getAchievementUnlock(*reached->id)) return;
  UserDefault::setAchievementUnlock(*reached->id, true);
  AnalyticsHelper::Instance().TrackAchievement(reached->name);
}

// The platform's screens need a signed-in player: sign in first when needed, then report the cached
// progress so the screen shows it, then open the screen.
void OpenAfterSignIn(const char* loggedInLog, const char* signInLog, const char* afterLog, std::function<void()> open) {
  // A player who is signed in already goes straight to the screen; the cached achievements are not
  // sent again on this path.
  if (GameCenterHelper::IsLoggedIn()) {
    Debug::Log(loggedInLog);
    open();
    return;
  }
  if (signInLog) Debug::Log(signInLog);
  // Our platform's sign-in is a window that shows its own progress ("Signing in..."); a loading window under
  // its translucent panel would only shine through, so none is shown here.
  GameCenterHelper::Login([afterLog, open = std::move(open)](bool ok) {
    // Closing the window without signing in arrives here as false too, so a cancelled sign-in also
    // brings up the notice.
    if (!ok) {
      ConfirmDialog::ShowNotice("Login Failed!");
      return;
    }
    if (afterLog) Debug::Log(afterLog);
    GameCenterHelper::reportCacheAchievements();
    open();
  });
}

}  // namespace

const std::array<GameCenterHelper::AchievementInfo, 25>& GameCenterHelper::Achievements() {
  // Built on first use and holding pointers to the id strings, not copies. Keep each family
  // ascending, since the searches take the last match as the highest. The size must match the
  // rows: a row removed without lowering 25 leaves a zeroed entry at the end, which counts as
  // Kind::Level with threshold 0 and a null id that the level report would dereference.
  static const std::array<AchievementInfo, 25> list = {{
      {&ACHIEVE_LEVEL1, Kind::Level, 1, "LEVEL01", "First Light", "Win the first level"},
      {&ACHIEVE_LEVEL2, Kind::Level, 2, "LEVEL02", "Second Step", "Win 2 levels"},
      {&ACHIEVE_LEVEL5, Kind::Level, 5, "LEVEL05", "Finding the Way", "Win 5 levels"},
      {&ACHIEVE_LEVEL10, Kind::Level, 10, "LEVEL10", "Glow On", "Win 10 levels"},
      {&ACHIEVE_LEVEL15, Kind::Level, 15, "LEVEL15", "Into the Dark", "Win 15 levels"},
      {&ACHIEVE_LEVEL20, Kind::Level, 20, "LEVEL20", "Umbrafen Cleared", "Win 20 levels"},
      {&ACHIEVE_LEVEL25, Kind::Level, 25, "LEVEL25", "Quarter Way", "Win 25 levels"},
      {&ACHIEVE_LEVEL30, Kind::Level, 30, "LEVEL30", "Steady Feet", "Win 30 levels"},
      {&ACHIEVE_LEVEL35, Kind::Level, 35, "LEVEL35", "Deep Shadow", "Win 35 levels"},
      {&ACHIEVE_LEVEL40, Kind::Level, 40, "LEVEL40", "Abaddon Cleared", "Win 40 levels"},
      {&ACHIEVE_LEVEL45, Kind::Level, 45, "LEVEL45", "Relentless", "Win 45 levels"},
      {&ACHIEVE_LEVEL50, Kind::Level, 50, "LEVEL50", "Halfway Home", "Win 50 levels"},
      {&ACHIEVE_LEVEL54, Kind::Level, 54, "LEVEL54", "Against the Pull", "Win 54 levels"},
      {&ACHIEVE_LEVEL60, Kind::Level, 60, "LEVEL60", "Harder Cleared", "Win 60 levels"},
      {&ACHIEVE_JUMP100, Kind::Jump, 100, "JUMP100", "Hopper", "Jump 100 times"},
      {&ACHIEVE_JUMP200, Kind::Jump, 200, "JUMP200", "Bouncer", "Jump 200 times"},
      {&ACHIEVE_JUMP400, Kind::Jump, 400, "JUMP400", "Spring Heel", "Jump 400 times"},
      {&ACHIEVE_WALL100, Kind::Wall, 100, "WALL100", "Bump", "Hit a wall 100 times"},
      {&ACHIEVE_WALL200, Kind::Wall, 200, "WALL200", "Head First", "Hit a wall 200 times"},
      {&ACHIEVE_WALL400, Kind::Wall, 400, "WALL400", "Wall Breaker", "Hit a wall 400 times"},
      {&ACHIEVE_DEAD50, Kind::Dead, 50, "DEAD50", "Flicker", "Die 50 times"},
      {&ACHIEVE_DEAD100, Kind::Dead, 100, "DEAD100", "Snuffed Out", "Die 100 times"},
      {&ACHIEVE_DEAD200, Kind::Dead, 200, "DEAD200", "Try Again", "Die 200 times"},
      {&ACHIEVE_DEAD500, Kind::Dead, 500, "DEAD500", "Stubborn Spark", "Die 500 times"},
      {&ACHIEVE_DEAD1000, Kind::Dead, 1000, "DEAD1000", "Undying Glow", "Die 1000 times"},
  }};
  return list;
}

// Replaces all three pointers at once and releases nothing. With null services IsLoggedIn gives
// false and Login answers false.
void GameCenterHelper::Use(Backend* backend, GameServices* services, SignInListener* signIn) {
  g_installed = {backend, services, signIn};
}

GameServices* GameCenterHelper::Services() { return g_installed.services; }
Backend* GameCenterHelper::ServiceBackend() { return g_installed.backend; }

void GameCenterHelper::Awake() {
  // Our platform client needs no configuration beyond the installed services; saved games live in the
  // cloud save, so only the debug line of the set-up stays.
  Debug::Log(Services() ? "GameCenter: game services active" : "GameCenter: no game services installed");
}

bool GameCenterHelper::IsLoggedIn() {
  GameServices* gs = Services();
  // Missing services count as signed out, so code that has tested this may use Services() without
  // a null check of its own.
  return gs && gs->IsSignedIn();
}

// The callback may be empty. It can run before Login returns (already signed in, no services, no
// window) or much later, after the window has closed and the stored best values were answered, so
// callers must not count on either order.
void GameCenterHelper::Login(BoolCallback callback) {
  if (IsLoggedIn()) {
    if (callback) callback(true);
    return;
  }
  if (!Services()) {
    Debug::Log("GameCenter: login without game services");
    if (callback) callback(false);
    return;
  }
  if (SignInDialog::Current()) {
    // One sign-in window at a time: a second request (a double touch) waits for the open one.
    SignInDialog::Current()->AddResultListener([callback](bool ok) {
      // The window runs its own callback before its listeners, so the user id is stored by now,
      // but the submits of the stored best values may still be under way.
      if (callback) callback(ok && IsLoggedIn());
    });
    return;
  }
  SignInDialog* dialog = SignInDialog::ShowDialog([callback](bool ok) {
    GameServices* gs = Services();
    // Looked up again because the services may have been switched or removed while the window was
    // open.
    ok = ok && gs && gs->IsSignedIn();
    if (!ok) {
      if (callback) callback(false);
      return;
    }
    // The game's user id is the platform's player id with a "g" in front, so "42" becomes "g42".
    // Id and name are stored before the listener is told, so it can already read them from
    // UserDefault.
    std::string userId = "g" + gs->PlayerId();
    UserDefault::SetUserId(userId);
    UserDefault::SetUserName(gs->PlayerName());
    if (g_installed.signIn) g_installed.signIn->OnUserIdRefreshed(userId);
    // What the player reached before signing in counts on the leaderboards at once: a board opened right
    // after the sign-in must not say there are no scores while the statistics show them.
    ReportStoredBest([callback] {
      // Passes on the sign-in state, not the result of the submits: a refused score does not turn
      // a good sign-in into a failure.
      if (callback) callback(IsLoggedIn());
    });
  });
  // Without a window nobody holds the callback above, so the failure has to be answered here.
  if (!dialog) {
    Debug::Log("GameCenter: sign-in screen missing");
    if (callback) callback(false);
  }
}

// Sends the score, waits for its answer, then sends the level, waits again and calls `done`.
// Values of zero or less are left out: score 0 with level 3 submits only the level, score 500 with
// level 0 only the score. With nothing to send, or when signed out, `done` runs before this
// returns.
void GameCenterHelper::ReportStoredBest(std::function<void()> done) {
  GameServices* gs = Services();
  const auto score = static_cast<long long>(ScoreHelper::calcGameScore());
  const int level = UserDefault::getCurrentLevel();
  if (!gs || !gs->IsSignedIn() || (score <= 0 && level <= 0)) {
    if (done) done();
    return;
  }
  // Captures by value because it may run from the score's answer, after this method has returned.
  auto submitLevel = [gs, level, done] {
    if (level <= 0) {
      if (done) done();
      return;
    }
    gs->SubmitScore(LEADERBOARD_BEST_LEVEL, level, [done](bool) {
      if (done) done();
    });
  };
  if (score <= 0) return submitLevel();
  gs->SubmitScore(LEADERBOARD_BEST_SCORE, score, [submitLevel](bool) { submitLevel(); });
}

void GameCenterHelper::showLeaderboard() {
  OpenAfterSignIn("showLeaderboard:(logged in)(ShowUI)", nullptr, "showLeaderboard:(ShowUI)",
                  [] { LeaderboardDialog::ShowDialog(); });
}

void GameCenterHelper::showAchievements() {
  OpenAfterSignIn("showAchievements:(Logged in)(show UI)", "showAchievements:(Logging in)", nullptr,
                  [] { AchievementsDialog::ShowDialog(); });
}

void GameCenterHelper::reportScore(long long score) {
  // A score that comes in while signed out is dropped, not queued; ReportStoredBest submits the
  // stored values after the next sign-in through Login.
  if (!IsLoggedIn()) return;
  Services()->SubmitScore(LEADERBOARD_BEST_SCORE, score, [score](bool ok) {
    if (ok) Debug::Log("Reported score " + std::to_string(score) + " successfullly");
  });
}

void GameCenterHelper::reportLevel(int level) {
  if (!IsLoggedIn()) return;
  Services()->SubmitScore(LEADERBOARD_BEST_LEVEL, level, [level](bool ok) {
    if (ok) Debug::Log("Reported level " + std::to_string(level) + " successfullly");
  });
}

void GameCenterHelper::reportAchievement(const std::string& achievementId, double progress) {
  GameServices* gs = Services();
  if (!gs) {
    Debug::Log("GameCenter: no game services, achievement dropped");
    return;
  }
  gs->ReportAchievementPercent(achievementId, progress, [](bool ok) {
    if (ok) Debug::Log("Reported achievement successfully");
  });
}

void GameCenterHelper::reportJumpAchievements(bool force) {
  // The count comes from UserDefault, so the jump has to be stored there before this call for it
  // to count towards a threshold.
  AnnounceOnce(ReportCounterFamily(Kind::Jump, UserDefault::getJumpCount(), force));
}

void GameCenterHelper::reportHitWallAchievements(bool force) {
  AnnounceOnce(ReportCounterFamily(Kind::Wall, UserDefault::getHitWallCount(), force));
}

// Below 50 deaths nothing is reached and no event goes out. From then on every call, forced ones
// included, sends the event of the highest threshold reached.
void GameCenterHelper::reportDeadCountAchievement(bool force) {
  // Deaths are announced every time, without a flag.
  if (const auto* reached = ReportCounterFamily(Kind::Dead, UserDefault::getDeadCount(), force))
    AnalyticsHelper::Instance().TrackAchievement(reached->name);
}

// At level 12 a forced call sends 100 percent for LEVEL01, LEVEL02, LEVEL05 and LEVEL10 without
// analytics. A plain call sends only LEVEL10, with its analytics event, and leaves the lower ones
// to earlier calls or a forced report.
void GameCenterHelper::reportLevelAchievement(bool force) {
  int level = UserDefault::getCurrentLevel();
  auto levels = Family(Kind::Level);
  if (force) {
    for (const auto* a : levels)
      if (a->threshold <= level) reportAchievement(*a->id, 100);
    return;
  }
  const AchievementInfo* chosen = nullptr;
  for (const auto* a : levels) {
    // Level 1 counts only exactly; every higher threshold counts from there on.
    bool reached = a->threshold == 1 ? level == 1 : level >= a->threshold;
    if (reached) chosen = a;
  }
  // Happens only for a stored level below 1, since level 1 gives LEVEL01 and anything higher at
  // least LEVEL02.
  if (!chosen) return;
  reportAchievement(*chosen->id, 100);
  AnalyticsHelper::Instance().TrackAchievement(chosen->name);
}

// Works from stored counts and absolute percentages, so running it after each sign-in does not add
// steps twice.
void GameCenterHelper::reportCacheAchievements() {
  reportLevelAchievement(true);
  reportJumpAchievements(true);
  reportHitWallAchievements(true);
  reportDeadCountAchievement(true);
}

}  // namespace umb
