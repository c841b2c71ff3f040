/*
 * Runs the game's achievement, leaderboard and sign-in code against player accounts made for each
 * test. A test usually makes a profile, installs it as the game's services, stores progress in
 * UserDefault and then calls a report, which reads that stored progress; the order matters because
 * a report sees only what is stored by then. Results are checked in what the sink heard announced,
 * in what the service gives back when loaded, and in logged lines. The sign-in tests work the real
 * window through its fields and buttons, and wait with RunUntil because the answers arrive later.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/flow_services.h"
#include "core/global_data_manager.h"
#include "core/placeholder_scenes.h"
#include "core/score_helper.h"
#include "platform/input/input.h"
#include "platform/services/game_services.h"
#include "platform/ui/button.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/text_field.h"
#include "services/game_center/achievements_dialog.h"
#include "services/game_center/game_center_helper.h"
#include "services/game_center/leaderboard_dialog.h"
#include "services/game_center/sign_in_dialog.h"
#include "services/game_center/sign_in_listener.h"
#include "services/analytics/game_stat_tracker.h"
#include "services/analytics/play_services.h"
#include "services/review/review_dialog.h"
#include "services_fixture.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {
namespace {

using GC = GameCenterHelper;

// Adds to the services fixture the one setup most tests here share, a player who is already signed
// in.
class GameCenterTest : public test::ServicesFixture {
 protected:
  /// A signed-in player as the game's services.
  test::Profile SignedInGame(const std::string& name) {
    test::Profile p = NewProfile();
    // An EXPECT, since gtest's ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(CreatePlayer(p, name));
    UseInGame(p);
    return p;
  }
};

// One row of the counter test: how to store the count, how to report it, and which achievements it
// feeds.
struct CounterFamily {
  const char* label;
  std::function<void(int)> setCount;
  // The argument is the force flag: false reports one step, true sends a percentage.
  std::function<void(bool)> report;
  // Pointers to the helper's own id constants, so no id is spelled out twice.
  std::vector<const std::string*> ids;
  // Stored count before each report, and the announcement expected after it ("" for none).
  std::vector<std::pair<int, std::string>> steps;
};

// Jumps and wall hits announce a threshold once, while deaths announce on every report from the
// first threshold on.
TEST_F(GameCenterTest, CounterFamiliesAnnounceEachThresholdOnceAndDeathsEveryTime) {
  test::Profile p = SignedInGame("counter1");
  // The steps skip values on purpose. Wall hits go from 150 straight to 400 and announce WALL400
  // alone, without WALL200. Deaths name the highest threshold reached each time, so 51 repeats
  // DEAD50 and 1200 gives DEAD1000.
  std::vector<CounterFamily> families = {
      {"jumps", UserDefault::setJumpCount, GC::reportJumpAchievements,
       {&GC::ACHIEVE_JUMP100, &GC::ACHIEVE_JUMP200, &GC::ACHIEVE_JUMP400},
       {{99, ""}, {100, "JUMP100"}, {101, ""}, {200, "JUMP200"}, {250, ""}, {400, "JUMP400"}, {401, ""}}},
      {"wall hits", UserDefault::setHitWallCount, GC::reportHitWallAchievements,
       {&GC::ACHIEVE_WALL100, &GC::ACHIEVE_WALL200, &GC::ACHIEVE_WALL400},
       {{5, ""}, {100, "WALL100"}, {150, ""}, {400, "WALL400"}, {401, ""}}},
      {"deaths", UserDefault::setDeadCount, GC::reportDeadCountAchievement,
       {&GC::ACHIEVE_DEAD50, &GC::ACHIEVE_DEAD100, &GC::ACHIEVE_DEAD200, &GC::ACHIEVE_DEAD500, &GC::ACHIEVE_DEAD1000},
       {{49, ""}, {50, "DEAD50"}, {51, "DEAD50"}, {100, "DEAD100"}, {1200, "DEAD1000"}}},
  };
  for (const auto& f : families) {
    SCOPED_TRACE(f.label);
    for (const auto& [count, expected] : f.steps) {
      // Cleared before every step, so that each comparison sees only the announcements of its own
      // report.
      sink->events.clear();
      f.setCount(count);
      f.report(false);
      // An empty list is compared as strictly as a full one: a step marked "" must announce
      // nothing.
      std::vector<std::string> want;
      if (!expected.empty()) want.push_back(expected);
      EXPECT_EQ(sink->Achievements(), want) << "count " << count;
    }
    // Each report without force is one step on every achievement of the family.
    auto states = LoadAchievements(*p.services);
    // StateOf gives the percent first and the steps second. Jumps are reported seven times, so
    // each jump achievement must hold 7 steps, even those whose threshold was passed long before.
    for (const std::string* id : f.ids) EXPECT_EQ(StateOf(states, *id).second, static_cast<std::int64_t>(f.steps.size())) << *id;
  }
  // The stored unlock marks follow what was announced, not what the count would allow.
  EXPECT_TRUE(UserDefault::getAchievementUnlock(GC::ACHIEVE_JUMP400));
  EXPECT_FALSE(UserDefault::getAchievementUnlock(GC::ACHIEVE_WALL200));  // 400 was reached in one go
}

TEST_F(GameCenterTest, ForcedCounterReportsSendPercentOfEachThreshold) {
  test::Profile p = SignedInGame("counter2");
  // The counts lie between thresholds so that the percentages differ: 150 jumps are 75 % of 200
  // and 37.5 % of 400, and 20 deaths are 40 % of 50.
  UserDefault::setJumpCount(150);
  UserDefault::setDeadCount(20);
  GC::reportJumpAchievements(true);
  GC::reportDeadCountAchievement(true);
  auto states = LoadAchievements(*p.services);
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_JUMP100).first, 100);  // 150 % capped by the platform
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_JUMP200).first, 75);
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_JUMP400).first, 37.5);
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_DEAD50).first, 40);
  // A forced report sends a percentage and adds no step.
  EXPECT_EQ(StateOf(states, GC::ACHIEVE_JUMP100).second, 0);
  EXPECT_EQ(sink->Achievements(), std::vector<std::string>{"JUMP100"});  // no death threshold reached
}

TEST_F(GameCenterTest, LevelAchievementFollowsTheStoredCurrentLevel) {
  // The stored level is matched to the highest threshold at or below it: 14 gives LEVEL10, 53
  // gives LEVEL50 and 54 already LEVEL54. Levels 2, 3 and 4 each announce LEVEL02, so this family
  // repeats itself, unlike jumps.
  struct Case {
    int level;
    const char* name;  // nullptr: nothing reported
  };
  const Case cases[] = {{0, nullptr},  {1, "LEVEL01"},  {2, "LEVEL02"},  {3, "LEVEL02"},  {4, "LEVEL02"},
                        {5, "LEVEL05"}, {14, "LEVEL10"}, {53, "LEVEL50"}, {54, "LEVEL54"}, {59, "LEVEL54"},
                        {60, "LEVEL60"}, {99, "LEVEL60"}, {-100, nullptr}};
  test::Profile p = SignedInGame("levels1");
  for (const Case& c : cases) {
    // Without this the announcement of the previous level would still be in the list.
    sink->events.clear();
    UserDefault::setCurrentLevel(c.level);
    GC::reportLevelAchievement(false);
    std::vector<std::string> want;
    if (c.name) want.push_back(c.name);
    EXPECT_EQ(sink->Achievements(), want) << "level " << c.level;
  }
  // A player who has only ever had level 3 current holds LEVEL02 alone.
  test::Profile q = SignedInGame("levels2");
  // A new player is needed here, because the first one has collected achievements from the whole
  // table.
  UserDefault::setCurrentLevel(3);
  GC::reportLevelAchievement(false);
  auto states = LoadAchievements(*q.services);
  // Exactly one state: an unforced report at level 3 sends LEVEL02 and does not fill in LEVEL01
  // below it.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].id, GC::ACHIEVE_LEVEL2);
  EXPECT_DOUBLE_EQ(states[0].percent, 100);
}

TEST_F(GameCenterTest, ForcedLevelReportCoversEveryReachedThresholdWithoutAnnouncing) {
  test::Profile p = SignedInGame("levels3");
  // Level 12 has passed the thresholds 1, 2, 5 and 10, and a forced report must send all four.
  UserDefault::setCurrentLevel(12);
  GC::reportLevelAchievement(true);
  auto states = LoadAchievements(*p.services);
  std::vector<std::string> ids;
  // Only finished achievements are collected, so an entry with partial progress would not disturb
  // the comparison.
  for (auto& s : states)
    if (s.percent >= 100) ids.push_back(s.id);
  // The order is that of text, not of numbers, which puts LEVEL10 before LEVEL2.
  std::vector<std::string> want = {GC::ACHIEVE_LEVEL1, GC::ACHIEVE_LEVEL10, GC::ACHIEVE_LEVEL2, GC::ACHIEVE_LEVEL5};
  EXPECT_EQ(ids, want);  // the server lists them by id
  // Forced level reports stay silent, whereas a forced jump report still announces a threshold it
  // finds reached.
  EXPECT_TRUE(sink->Achievements().empty());
}

TEST_F(GameCenterTest, TrackerCallsReachBothLeaderboardsOnlyWhenSignedIn) {
  test::Profile p = NewProfile();
  UseInGame(p);
  // The call returns true even when nothing is sent, so its result says nothing about delivery.
  EXPECT_TRUE(reports.ReportScore(777));  // signed out: dropped, not queued
  ASSERT_TRUE(CreatePlayer(p, "boards1"));
  EXPECT_TRUE(reports.ReportScore(1234));
  EXPECT_TRUE(reports.ReportLevel(9));
  EXPECT_TRUE(reports.reportJumpAchievements(false));
  // Waits for the reports to finish before the boards are read; otherwise the entries could be
  // loaded too early.
  Settle(*p.services);
  // Turns the callback into a plain return value by running until it has been called. The lambda
  // writes to locals of this function, so the wait has to end before they go out of scope.
  auto own = [&](const std::string& board) {
    LeaderboardEntry e;
    bool done = false;
    p.services->LoadOwnEntry(board, [&](const LeaderboardEntry& r) { done = true, e = r; });
    EXPECT_TRUE(RunUntil([&] { return done; }));
    return e;
  };
  LeaderboardEntry score = own(GC::LEADERBOARD_BEST_SCORE);
  EXPECT_EQ(score.rank, 1);
  EXPECT_EQ(score.value, 1234);
  EXPECT_EQ(own(GC::LEADERBOARD_BEST_LEVEL).value, 9);
  EXPECT_EQ(StateOf(LoadAchievements(*p.services), GC::ACHIEVE_JUMP100).second, 1);
  // The text must match the logged line letter for letter, its spelling included.
  EXPECT_EQ(CountLines("Reported score 1234 successfullly"), 1);
  EXPECT_EQ(CountLines("Reported level 9 successfullly"), 1);
}

TEST_F(GameCenterTest, AWinThatMakesLevelSevenCurrentReportsEverythingAndPrompts) {
  test::Profile p = SignedInGame("winner1");
  // Level 6 is current and is the one completed below, so the win moves the current level to 7.
  UserDefault::setCurrentLevel(6);
  GameObject* go = GameObject::Create("Tracker");
  auto* tracker = go->AddComponent<GameStatTracker>();
  tracker->TrackLevelCompleted(6, 21.5f, 40.0f);
  ASSERT_EQ(UserDefault::getCurrentLevel(), 7);
  // The prompt does not open within the call, so some frames must pass before it is looked for.
  Frames(25);
  EXPECT_NE(Top<ReviewDialog>(), nullptr);
  // The highest threshold at or below 7 is 5, and the win announces nothing else.
  EXPECT_EQ(sink->Achievements(), std::vector<std::string>{"LEVEL05"});
  Settle(*p.services);
  EXPECT_DOUBLE_EQ(StateOf(LoadAchievements(*p.services), GC::ACHIEVE_LEVEL5).first, 100);
  EXPECT_EQ(CountLines("Reported level 7 successfullly"), 1);
  int scoreLines = 0;
  // rfind with position 0 matches only at the start of the line. The score itself is left open;
  // the test cares that it was reported exactly once.
  for (auto& l : _lines) scoreLines += l.rfind("Reported score ", 0) == 0;
  EXPECT_EQ(scoreLines, 1);
}

TEST_F(GameCenterTest, WinningTheLevelThatOpensTheEditorAnnouncesNothingWhileTheGameHasNoEditor) {
  RegisterPlaceholderScenes();  // the editor hub is a stand-in, as in a build without the editor
  auto toasts = std::make_shared<std::vector<std::string>>();
  // The callback holds its own share of the list, so the list stays valid for as long as the
  // callback does.
  flow.toast = [toasts](const std::string& m) { toasts->push_back(m); };
  GlobalDataManager& data = GlobalDataManager::Instance();
  // This flag lives in a singleton that outlasts the test, so it is set to a known value here and
  // put back at the end.
  data.WasLevelEditorUnlocked = false;
  // Gives every level before the editor's minimum a time, so that completing the last of them is
  // what opens the editor.
  for (int number = 1; number < data.LevelEditorMinLevel; ++number) UserDefault::setTimeByLevel(number, 10);
  UserDefault::setCurrentLevel(data.LevelEditorMinLevel - 1);
  GameObject* go = GameObject::Create("Tracker");
  go->AddComponent<GameStatTracker>()->TrackLevelCompleted(data.LevelEditorMinLevel - 1, 12, 12);
  // The editor does count as unlocked, and the flag records it; only the message to the player
  // must be missing.
  EXPECT_TRUE(data.IsLevelEditorUnlocked());
  EXPECT_TRUE(data.WasLevelEditorUnlocked);
  for (const std::string& m : *toasts) EXPECT_EQ(m.find("editor"), std::string::npos) << m;
  data.WasLevelEditorUnlocked = false;
}

// --- Sign-in screen ---

class SignInTest : public GameCenterTest {
 protected:
  /// Starts the game's Login and returns its sign-in window (the result lands in `result`).
  SignInDialog* StartLogin() {
    // The callback writes to a member, because the answer comes after this method has returned.
    GC::Login([this](bool ok) { result = ok; });
    // The window needs some frames to open. If none is open by then Top gives null, which the
    // callers assert against.
    Frames(20);
    return Top<SignInDialog>();
  }
  // Fills in and sends the form as a player would, then waits until the request is over, so the
  // caller can read the message or the result straight away.
  void Submit(SignInDialog* d, SignInDialog::Mode mode, const std::string& name, const std::string& password) {
    d->SetMode(mode);
    d->_nameField->SetText(name);
    d->_passwordField->SetText(password);
    Tap(d->_submitButton->gameObject());
    RunUntil([d] { return !d->isBusy(); });
    Frames(2);
  }
  // Empty until Login has answered, which keeps "no answer yet" apart from a plain false.
  std::optional<bool> result;
};

TEST_F(SignInTest, TheKeyboardFillsTheFormWithTabAndSendsItWithEnter) {
  // The account is made on one profile and used on another, so the game's own profile starts
  // signed out.
  test::Profile first = NewProfile();
  ASSERT_TRUE(CreatePlayer(first, "keys1"));
  test::Profile game = NewProfile();
  UseInGame(game);
  SignInDialog* d = StartLogin();
  ASSERT_NE(d, nullptr);
  // Holds a key for a single frame, so that one press is not seen as several.
  auto key = [](KeyCode k) {
    Input::BeginFrame();
    Input::KeyDown(k);
    Frames(1);
    Input::KeyUp(k);
    Input::BeginFrame();
  };
  // Characters reach the field as text and not as key codes, so typing needs a helper of its own.
  auto type = [](const std::string& text) {
    Input::BeginFrame();
    Input::AddText(text);
    Frames(1);
    Input::BeginFrame();
  };
  // Empties the field first, because the window may offer a name and the typed text would be added
  // to it.
  d->_nameField->SetText("");
  Tap(d->_nameField->gameObject());
  Frames(1);
  type("keys1");
  // Tab has to move the focus to the password field; if it did not, the next text would end up in
  // the name.
  key(KeyCode::Tab);
  type("secret12");
  EXPECT_EQ(d->_nameField->text(), "keys1");
  EXPECT_EQ(d->_passwordField->text(), "secret12");
  // Nothing taps the submit button here, so the answer can come only from the Return key.
  key(KeyCode::Return);
  ASSERT_TRUE(RunUntil([this] { return result.has_value(); }));
  EXPECT_EQ(result, true);
  EXPECT_TRUE(GC::IsLoggedIn());
}

TEST_F(SignInTest, FailedSignInsSayWhyAndStoreNothing) {
  test::Profile other = NewProfile();
  ASSERT_TRUE(CreatePlayer(other, "taken1"));
  test::Profile game = NewProfile();
  UseInGame(game);
  SignInDialog* d = StartLogin();
  ASSERT_NE(d, nullptr);
  // One attempt: the mode, what is typed and the exact message expected.
  struct Case {
    SignInDialog::Mode mode;
    const char* name;
    const char* password;
    const char* message;
  };
  // A wrong password and an unknown name give the same message, so the window does not tell which
  // names exist. The last two cases break the length rules, with a name of 2 characters and a
  // password of 5.
  const Case cases[] = {
      {SignInDialog::Mode::Create, "taken1", "secret12", "That name is already taken.\nChoose another one, or sign in if it is yours."},
      {SignInDialog::Mode::SignIn, "taken1", "wrongpass", "Wrong player name or password."},
      {SignInDialog::Mode::SignIn, "nobody9", "secret12", "Wrong player name or password."},
      {SignInDialog::Mode::Create, "ab", "secret12", "A player name has 3 to 32 characters:\nletters, digits, '_', '-' or '.'."},
      {SignInDialog::Mode::Create, "fresh1", "short", "A password has 6 to 128 characters."},
  };
  // All attempts use the same window one after another, so each message must also replace the one
  // before it.
  for (const Case& c : cases) {
    Submit(d, c.mode, c.name, c.password);
    EXPECT_EQ(d->Message(), c.message) << c.name;
    EXPECT_EQ(Top<SignInDialog>(), d) << "the window stays for another try";
  }
  // A failed attempt does not answer Login; five of them leave the result empty, and only the
  // cancel button turns it into false.
  EXPECT_FALSE(result.has_value());
  Tap(d->_cancelButton->gameObject());
  RunUntil([this] { return result.has_value(); });
  EXPECT_EQ(result, false);
  EXPECT_FALSE(GC::IsLoggedIn());
  EXPECT_EQ(UserDefault::GetUserId(), "");
  EXPECT_EQ(UserDefault::GetUserName(), "");
}

TEST_F(SignInTest, WithoutAServerTheWindowSaysSo) {
  // Points the profile at a loopback port where no game server is expected to listen.
  test::Profile offline = NewProfile("http://127.0.0.1:1");
  UseInGame(offline);
  SignInDialog* d = StartLogin();
  ASSERT_NE(d, nullptr);
  // Name and password both keep the length rules, so the missing connection is the only thing left
  // to report.
  Submit(d, SignInDialog::Mode::SignIn, "player1", "secret12");
  EXPECT_EQ(d->Message(), "No connection to the game server.\nCheck your connection and try again.");
  EXPECT_EQ(UserDefault::GetUserId(), "");
}

TEST_F(SignInTest, SignInStoresThePlayerAndRefreshesTheUserId) {
  test::Profile first = NewProfile();
  ASSERT_TRUE(CreatePlayer(first, "hero77"));
  test::Profile game = NewProfile();  // the same player on a second install
  // Records the id it is told about, so the test can compare it with the stored one.
  struct : SignInListener {
    std::string refreshed;
    void OnUserIdRefreshed(const std::string& userId) override { refreshed = userId; }
  } listener;
  // Installed directly and not through UseInGame, because the listener has to be passed along.
  InstallGameServices(game.backend.get(), game.services.get(), &listener);
  SignInDialog* d = StartLogin();
  ASSERT_NE(d, nullptr);
  std::optional<bool> second;  // a second request (a double touch) shares the open window
  GC::Login([&](bool ok) { second = ok; });
  Frames(20);
  // The second request must not stack another window on the first; a single submit then answers
  // both callbacks.
  EXPECT_EQ(DialogManager::Instance()->DialogCount(), 1);
  Submit(d, SignInDialog::Mode::SignIn, "hero77", "secret12");
  ASSERT_TRUE(RunUntil([&] { return result.has_value() && second.has_value(); }));
  EXPECT_EQ(result, true);
  EXPECT_EQ(second, true);
  // The stored id is the service's player id with a "g" in front. It is built from the first
  // profile, which shows that both installs reach the same player.
  std::string id = "g" + first.services->PlayerId();
  EXPECT_EQ(UserDefault::GetUserId(), id);
  EXPECT_EQ(UserDefault::GetUserName(), "hero77");
  EXPECT_EQ(listener.refreshed, id);
  // Signed in already: no window, an immediate yes.
  result.reset();
  // No frames run between this call and the check, so the callback must be called before Login
  // returns.
  GC::Login([this](bool ok) { result = ok; });
  EXPECT_EQ(result, true);
  UseInGame(game);
  // Signed out later, the window offers the stored name again.
  game.services->SignOut();
  SignInDialog* again = StartLogin();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->_nameField->text(), "hero77");
}

TEST_F(SignInTest, OpeningALeaderboardSignedOutSignsInAndReportsCachedProgressFirst) {
  test::Profile first = NewProfile();
  ASSERT_TRUE(CreatePlayer(first, "cache1"));
  test::Profile game = NewProfile();
  UseInGame(game);
  // Progress is stored while signed out, and nothing but the sign-in that follows can send it.
  UserDefault::setCurrentLevel(6);
  UserDefault::setJumpCount(50);
  GC::showLeaderboard();
  Frames(20);
  SignInDialog* d = Top<SignInDialog>();
  ASSERT_NE(d, nullptr);
  Submit(d, SignInDialog::Mode::SignIn, "cache1", "secret12");
  // The board opens by itself after the sign-in, with no second request from the player.
  ASSERT_TRUE(RunUntil([] { return Top<LeaderboardDialog>() != nullptr; }));
  EXPECT_EQ(CountLines("showLeaderboard:(ShowUI)"), 1);
  auto states = LoadAchievements(*game.services);  // after this install's reports
  // Level 6 has passed the threshold of 5 but not that of 10, and 50 jumps are half of 100.
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_LEVEL5).first, 100);
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_LEVEL10).first, 0);
  EXPECT_DOUBLE_EQ(StateOf(states, GC::ACHIEVE_JUMP100).first, 50);
  // The loading sign must be gone once the board is up, or it would keep covering the screen.
  EXPECT_FALSE(DialogManager::Instance()->IsShowLoading());
}

// Scores made before the player signed in reach the board with the sign-in, before the board is shown: it must
// not say there are no scores while the statistics show them.
TEST_F(SignInTest, SigningInReportsTheStoredBestBeforeTheBoardOpens) {
  test::Profile first = NewProfile();
  ASSERT_TRUE(CreatePlayer(first, "best01"));
  test::Profile game = NewProfile();
  UseInGame(game);
  // Gives levels 0 to 3 a time each, so there is a score to calculate from stored data alone.
  for (int level = 0; level <= 3; ++level) {
    UserDefault::unlockLevel(level);
    UserDefault::setTimeByLevel(level, 20);
  }
  UserDefault::setCurrentLevel(3);
  // Calculated before the board is opened, from the same stored times, and cut to a whole number
  // as board values are integers.
  const auto stored = static_cast<std::int64_t>(ScoreHelper::calcGameScore());
  // A score of 0 would make the comparison at the end say very little.
  ASSERT_GT(stored, 0);
  GC::showLeaderboard();
  Frames(20);
  SignInDialog* d = Top<SignInDialog>();
  ASSERT_NE(d, nullptr);
  Submit(d, SignInDialog::Mode::SignIn, "best01", "secret12");
  ASSERT_TRUE(RunUntil([] { return Top<LeaderboardDialog>() != nullptr; }));
  // An optional, so that a loaded entry can be told from one that has not arrived.
  std::optional<LeaderboardEntry> own;
  game.services->LoadOwnEntry(GC::LEADERBOARD_BEST_SCORE, [&](const LeaderboardEntry& e) { own = e; });
  ASSERT_TRUE(RunUntil([&] { return own.has_value(); }));
  EXPECT_EQ(own->rank, 1);
  EXPECT_EQ(own->value, stored);
  std::optional<LeaderboardEntry> level;
  game.services->LoadOwnEntry(GC::LEADERBOARD_BEST_LEVEL, [&](const LeaderboardEntry& e) { level = e; });
  ASSERT_TRUE(RunUntil([&] { return level.has_value(); }));
  // The level board gets the stored current level with the same sign-in.
  EXPECT_EQ(level->value, 3);
}

TEST_F(SignInTest, ACancelledSignInBeforeAScreenShowsLoginFailed) {
  test::Profile game = NewProfile();
  UseInGame(game);
  GC::showAchievements();
  Frames(20);
  EXPECT_EQ(CountLines("showAchievements:(Logging in)"), 1);
  SignInDialog* d = Top<SignInDialog>();
  ASSERT_NE(d, nullptr);
  // Cancelling is the only way the login ends here, as no name or password is sent.
  Tap(d->_cancelButton->gameObject());
  ASSERT_TRUE(RunUntil([] { return Top<ConfirmDialog>() != nullptr; }));
  EXPECT_EQ(Top<ConfirmDialog>()->Message(), "Login Failed!");
  // The screen that was asked for must not open behind the message.
  EXPECT_EQ(Top<AchievementsDialog>(), nullptr);
  EXPECT_FALSE(DialogManager::Instance()->IsShowLoading());
}

}  // namespace
}  // namespace umb
