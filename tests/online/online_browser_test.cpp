/*
 * Drives the online level browser through its real scene and dialogs against a live test server:
 * lists, pictures, votes, downloads, best times, reports, paging and search. The author client
 * shares levels and reads the server's own records, while the game singletons act for the player
 * on the inherited client. A test opens the menu, touches elements and runs frames until a dialog,
 * a toast or a server record shows the expected state. Engine systems, templates, pictures and
 * cached lists belong to the whole process, so set-up starts from an empty state and tear-down
 * clears it again. One test points the game at small raw servers that drop the connection or send
 * malformed lists.
 */
#include <random>
#include <set>

#include "core/fader.h"
#include "core/global_data_manager.h"
#include "core/placeholder_scenes.h"
#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "online/icon_difficulty.h"
#include "online/level_thumbnail.h"
#include "online/level_board_dialog.h"
#include "online/online_level_info_dialog.h"
#include "online/report_level_dialog.h"
#include "online/online_level_item_view.h"
#include "online/online_level_menu.h"
#include "online/rate_diff_dialog.h"
#include "online/upload_manager.h"
#include "online_fixture.h"
#include "sample_levels.h"
#include "trickle_server.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_install.h"
#include "server/sql_database.h"
#include "support/artefacts.h"
#include "support/ui_touch.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/progress_dialog.h"

namespace umb::test {
namespace {

using nlohmann::json;

TEST(IconDifficultyTest, PictureByMeanVote) {
  // The pairs sit on both sides of each threshold: picture 1 starts at 1, picture 2 at 1.7 and
  // picture 3 at 2.6. Votes of 2, 2 and 1 have a mean of about 1.67 and so still show picture 1.
  const std::pair<float, int> cases[] = {{0, 0}, {0.99f, 0}, {1, 1}, {1.69f, 1}, {1.7f, 2}, {2.59f, 2}, {2.6f, 3}, {3, 3}};
  for (auto [val, pic] : cases) EXPECT_EQ(IconDifficulty::PictureIndex(val), pic) << val;
}

/// The browser scene through its real screens: rows, dialogs and transfers against a real server.
class OnlineBrowser : public OnlineFixture {
 protected:
  void SetUp() override {
    OnlineFixture::SetUp();
    // Without a harness there is no server for the author to join, so the rest of the set-up is
    // left out.
    if (!harness) return;
    Engine& e = Engine::Instance();
    // Tweens sit in a process-wide manager, so those left by an earlier test are ended before a
    // new system starts to run them.
    TweenManager::Instance().KillAll();
    // A clean set of its own, which TearDown takes away again: a tween system left over runs every tween twice.
    e.RemoveAllSystems();
    e.AddSystem(std::make_unique<TweenSystem>());
    e.AddSystem(std::make_unique<EventSystem>());
    Templates::Clear();
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    OnlineLevelMenu::Register();
    RegisterPlaceholderScenes();
    // Collects the messages meant as toasts, so that tests can compare their text and count how
    // often the player was told.
    flow.toast = [this](const std::string& m) { toasts.push_back(m); };
    GlobalDataManager& g = GlobalDataManager::Instance();
    g.OnlineCacheLevels.clear();
    // Several tests wait for IsOnlineLevel to become true; a play left over from an earlier test
    // would end that wait at once.
    g.PlayType = LevelPlayType::Normal;
    g.CurrentLevelId.clear();
    LevelThumbnail::Clear();
    Time::setTimeScale(1);
    author = harness->NewClient();
    author.Join("author");
  }
  void TearDown() override {
    author = TestClient{};
    TweenManager::Instance().KillAll();
    Templates::Clear();
    LevelThumbnail::Clear();
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    OnlineFixture::TearDown();
    Engine::Instance().RemoveAllSystems();
  }
  void SignInPlayer(const std::string& name) {
    ASSERT_TRUE(client.CreateAccount(name));
    std::optional<bool> ok;
    AuthManager::Instance().Login([&](bool r) { ok = r; });
    ASSERT_TRUE(RunUntil([&] { return ok.has_value(); }));
  }
  // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. The menu may
  // therefore come back null, and callers that care check it.
  OnlineLevelMenu* Open(LevelListType type) {
    // The scene load takes no argument for the kind of list, so the type has to be in place before
    // it.
    GlobalDataManager::Instance().LevelType = type;
    EXPECT_TRUE(Scenes::LoadImmediate("OnlineLevelScene"));
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    OnlineLevelMenu* menu = OnlineLevelMenu::Live();
    // The live menu is looked up again in each round, and the wait ends when the loading sign is
    // hidden. That happens after a failed load too, so an opened menu may have no rows.
    EXPECT_TRUE(RunUntil([&] { return (menu = OnlineLevelMenu::Live()) && !menu->_loadingObject->activeSelf(); }));
    return menu;
  }
  // The rows in view, in list order.
  std::vector<OnlineLevelItemView*> Rows(OnlineLevelMenu* m) {
    std::vector<OnlineLevelItemView*> rows;
    // RowAt gives null for a place that is out of view, so the result can be much shorter than the
    // list data.
    for (int i = 0; i < static_cast<int>(m->_listData->size()); ++i)
      if (OnlineLevelItemView* row = m->RowAt(i)) rows.push_back(row);
    return rows;
  }
  // Rows that are no longer needed are hidden and kept for reuse, so the active children are what
  // the player sees, while childCount is the number of rows ever made.
  int ActiveChildren(OnlineLevelMenu* m) {
    int n = 0;
    for (int i = 0; i < m->_contentView->childCount(); ++i) n += m->_contentView->GetChild(i)->gameObject()->activeSelf();
    return n;
  }
  // Runs one frame after the touch. Tests that look at the state at the touch itself call
  // TapElement directly.
  void Tap(GameObject* o) {
    TapElement(o);
    Frames(1);
  }
  GameObject* Child(Component* c, const std::string& name) {
    // Searches depth first, starting with the object itself, and takes the first match. Hidden
    // objects are found as well, since activeSelf is not looked at. The std::function type lets
    // the lambda call itself.
    std::function<GameObject*(Transform*)> find = [&](Transform* t) -> GameObject* {
      if (t->gameObject()->name() == name) return t->gameObject();
      for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* g = find(t->GetChild(i))) return g;
      return nullptr;
    };
    return find(c->transform());
  }
  template <class T> T* TopDialog() {
    DialogManager* dm = DialogManager::Instance();
    // A dialog of another type on top gives null as well, so waiting for a non-null result also
    // waits for dialogs above it to close.
    return dm ? dynamic_cast<T*>(dm->Top()) : nullptr;
  }
  OnlineLevelInfoDialog* OpenInfo(OnlineLevelItemView* row) {
    Tap(row->gameObject());
    OnlineLevelInfoDialog* info = nullptr;
    // Waits until the opening animation is over, so that the touches that follow meet a dialog at
    // rest.
    EXPECT_TRUE(RunUntil([&] { return (info = TopDialog<OnlineLevelInfoDialog>()) && !info->isAnimating(); }));
    return info;
  }
  // Asks the server through the author, past the game's own cache. When there is no single record
  // the result is a null json; a key looked up in it gives null again, so a poll for a count just
  // goes on.
  json ServerRecord(const std::string& id) {
    auto [ok, list] = author.Call("getLevelInfoInList", {{"levels", {id}}});
    return ok && list.size() == 1 ? list[0] : json();
  }

  TestClient author;
  std::vector<std::string> toasts;
};

TEST_P(OnlineBrowser, NewLevelsRowsDownloadWithProgressAndPlay) {
  std::string older = author.ShareNewLevel("Crystal Cave");
  std::string newer = author.ShareNewLevel("Sky Run");
  SignInPlayer("player");
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->_title->text, "NEW LEVELS");
  auto rows = Rows(menu);
  ASSERT_EQ(rows.size(), 2u);
  // Shared in the same millisecond the two may tie on date: find the row by its name.
  if (rows[1]->_levelName->text != "Crystal Cave") std::swap(rows[0], rows[1]);
  EXPECT_EQ(rows[1]->_levelName->text, "Crystal Cave");
  EXPECT_EQ(rows[1]->_data->Id, older);
  EXPECT_EQ(rows[1]->_userName->text, "By author");
  EXPECT_TRUE(rows[0]->_btnView->activeSelf());
  EXPECT_FALSE(rows[0]->_btnPlay->activeSelf());
  // Pictures come in after the list is shown.
  EXPECT_TRUE(RunUntil([&] { return rows[0]->_thumbnail->sprite.valid() && rows[1]->_thumbnail->sprite.valid(); }));

  // After the swap above, rows[1] is the older level whichever way the server ordered the two.
  OnlineLevelInfoDialog* info = OpenInfo(rows[1]);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->_levelId->text, "ID: " + older);
  // Looked for at the touch itself: on a loaded machine the small file can be in before the next frame ends.
  TapElement(Child(info, "ButtonPlay"));
  EXPECT_NE(TopDialog<ProgressDialog>(), nullptr);
  // Also waits for the download, since the play starts with the file's content already in
  // CurrentMapData.
  ASSERT_TRUE(RunUntil([] { return GlobalDataManager::Instance().IsOnlineLevel(); }));
  EXPECT_EQ(GlobalDataManager::Instance().CurrentLevelId, older);
  EXPECT_FALSE(GlobalDataManager::Instance().CurrentMapData.empty());
  EXPECT_TRUE(UserDefault::IsDownloadOnlineLevel(older, ServerRecord(older)["date"].get<std::int64_t>()));
  // The count is sent beside the play, not before it.
  EXPECT_TRUE(RunUntil([&] { return ServerRecord(older)["download"] == 1; }));
  (void)newer;

}

TEST_P(OnlineBrowser, PicturesComeFromWholeSmallDocumentsOnly) {
  // A level past the picture limit: 1,000 objects over a wide walled area.
  std::mt19937 rng(7);
  nlohmann::json objects = nlohmann::json::array();
  for (int k = 0; k < 1500; ++k) {
    // The generator has a fixed seed, so the level is the same in each run. Tiles stay within the
    // 200 by 60 area, and tid is made from the place: tile (12, 34) gives 120034.
    int x = static_cast<int>(rng() % 200), y = static_cast<int>(rng() % 60);
    objects.push_back({{"type", 4}, {"index", 0}, {"scale", {1, 1}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1, 1}}, {"auto_rot", false}, {"can_move", false}});
  }
  std::string cells;
  // One entry for each of the 12,000 cells of that area, about a third of them with the longer
  // text.
  for (int i = 0; i < 200 * 60; ++i) cells += rng() % 3 == 0 ? "00000001" : "_";
  nlohmann::json big = {{"objects", objects},
                        {"tilemaps", {{{"x0", 0}, {"x1", 199}, {"y0", 0}, {"y1", 59}, {"data", cells}}}},
                        {"bg", 0},
                        {"sub_bg", nlohmann::json::array()}};
  std::string good = SampleLevelText(1);
  std::string large = EncodeLevelText(big.dump(), DefaultLevelKeyText());
  // Makes sure that the third case really goes over the size limit; otherwise it would show
  // nothing about it.
  ASSERT_GT(large.size(), LevelThumbnail::kMaxPictureText);
  std::string damaged = good;
  // Changes one character in the middle, choosing a letter that differs from the one there. The
  // length stays the same, so only the content can give the damage away.
  damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
  const struct {
    const char* what;
    std::string text;  // empty: nothing stored under the name
    bool picture;
  } cases[] = {{"whole", good, true},
               {"damaged", damaged, false},
               {"too large", large, false},
               {"missing", "", false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = NewFileName();
    if (!c.text.empty()) {
      // The server takes only whole levels: a damaged one is put in its store behind its back.
      ASSERT_GT(author.Upload(name, c.text == damaged ? good : c.text), 0);
      if (c.text == damaged) {
        // The whole level uploaded just before created the row, and the update swaps its content
        // under the same name.
        auto db = harness->OpenStore();
        db->Transaction([&](SqlSession& s) { s.Exec("UPDATE files SET content = ? WHERE name = ?", {damaged, name}); });
      }
    }
    OnlineLevelData level;
    // Each case has its own id, so that nothing LevelThumbnail holds for one case can answer the
    // next. The digit added to the 19 characters makes 20, the length of a real level id.
    level.Id = "0a1b2c3d4e5f6071829" + std::to_string(n++);
    level.Data = name;
    int answers = 0;
    bool valid = false;
    // A picture that cannot be made is answered too, with an invalid sprite, so the one who asked
    // is not left waiting.
    LevelThumbnail::Request(level, [&](const UiSprite& sprite) {
      ++answers;
      valid = sprite.valid();
    });
    ASSERT_TRUE(RunUntil([&] { return answers > 0; }));
    // Further frames, so that a second answer for the same request would be counted.
    Frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(valid, c.picture);
  }
}

TEST_P(OnlineBrowser, RefusedLikeIsTakenBackAndACountedOneStays) {
  std::string id = author.ShareNewLevel("Votes");
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  ASSERT_EQ(Rows(menu).size(), 1u);
  OnlineLevelInfoDialog* info = OpenInfo(Rows(menu)[0]);
  ASSERT_NE(info, nullptr);
  // Signed out: the server refuses the like. The count goes up at the touch itself, and is looked at there: the
  // refusal comes on the next frame that finds it in, however soon.
  TapElement(Child(info, "ButtonLike"));
  // The dialog counts the like before the server has answered, from 0 to 1, and locks the button
  // meanwhile. The refusal has to undo both.
  EXPECT_EQ(info->_likeText->text, "1");
  EXPECT_FALSE(info->_btnLike->interactable);
  ASSERT_TRUE(RunUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts[0], OnlineLevelInfoDialog::kVoteNotSent);
  EXPECT_EQ(info->_likeText->text, "0");
  EXPECT_TRUE(info->_btnLike->interactable);
  EXPECT_FALSE(UserDefault::IsOnlineLevelRated(id));
  // The row behind the dialog must not keep the refused like either.
  EXPECT_EQ(Rows(menu)[0]->_likeCount->text, "0");

  SignInPlayer("fan");
  // Works on the dialog that is still open, which shows that the refusal left the button ready for
  // another try.
  Tap(Child(info, "ButtonLike"));
  ASSERT_TRUE(RunUntil([&] { return ServerRecord(id)["like"] == 1; }));
  Frames(5);
  EXPECT_EQ(info->_likeText->text, "1");
  EXPECT_TRUE(UserDefault::IsOnlineLevelRated(id));
  Tap(Child(info, "ButtonClose"));
  ASSERT_TRUE(RunUntil([&] { return DialogManager::Instance()->DialogCount() == 0; }));
  info = OpenInfo(Rows(menu)[0]);
  ASSERT_NE(info, nullptr);
  // The dialog was closed and opened again, so the locked state comes from what the device
  // remembers. One vote locks both buttons, the like and the dislike.
  EXPECT_FALSE(info->_btnLike->interactable);
  EXPECT_FALSE(info->_btnDislike->interactable);
}

TEST_P(OnlineBrowser, DifficultyVoteOnAnUnratedLevelTakesTheVoteItself) {
  std::string id = author.ShareNewLevel("Steep");
  SignInPlayer("judge");
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  OnlineLevelInfoDialog* info = OpenInfo(Rows(menu)[0]);
  ASSERT_NE(info, nullptr);
  Tap(Child(info, "ButtonRateDiff"));
  RateDiffDialog* vote = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (vote = TopDialog<RateDiffDialog>()) && !vote->isAnimating(); }));
  Tap(Child(vote, "ButtonClose"));  // no vote: the button stays usable
  // Compares pointers: the dialog under the vote comes back to the top as the same object and was
  // not opened anew.
  ASSERT_TRUE(RunUntil([&] { return TopDialog<OnlineLevelInfoDialog>() == info; }));
  EXPECT_TRUE(info->_btnRateDiff->interactable);

  Tap(Child(info, "ButtonRateDiff"));
  ASSERT_TRUE(RunUntil([&] { return (vote = TopDialog<RateDiffDialog>()) && !vote->isAnimating(); }));
  Tap(Child(vote, "ButtonHard"));
  ASSERT_TRUE(RunUntil([&] { return TopDialog<OnlineLevelInfoDialog>() == info; }));
  // There were no votes before, so the mean is the vote itself: a single 3 gives 3.0, which is
  // above 2.6 and shows picture 3.
  EXPECT_FLOAT_EQ(info->Model().Difficulty, 3.0f);
  EXPECT_EQ(info->_iconHard->shownIndex(), 3);
  EXPECT_FALSE(info->_btnRateDiff->interactable);
  EXPECT_TRUE(UserDefault::IsOnlineLevelDiffRated(id));
  ASSERT_TRUE(RunUntil([&] { return ServerRecord(id)["diff_count"] == 1; }));
  // The row in the list shows the new mean as well, without the list being loaded again.
  EXPECT_EQ(Rows(menu)[0]->_iconDifficult->shownIndex(), 3);
}

TEST_P(OnlineBrowser, FailedDownloadCountsStoresAndOffersToDownloadAgain) {
  std::string file;
  std::string id = author.ShareNewLevel("Vanishing", &file);
  {
    // Both the uploaded file and the server's checked copy go, while the level's record stays. The
    // level is thus still listed, but there is nothing to download.
    auto db = harness->OpenStore();
    db->Transaction([&](SqlSession& s) {
      s.Exec("DELETE FROM files WHERE name = ?", {file});
      s.Exec("DELETE FROM level_files WHERE level_id = ?", {id});  // the server's copy that players get
    });
  }
  SignInPlayer("unlucky");
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  OnlineLevelInfoDialog* info = OpenInfo(Rows(menu)[0]);
  ASSERT_NE(info, nullptr);
  Tap(Child(info, "ButtonPlay"));
  ConfirmDialog* ask = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (ask = TopDialog<ConfirmDialog>()) != nullptr; }));
  EXPECT_EQ(ask->Message(), OnlineLevelInfoDialog::kLevelErrorAsk);
  // With no earlier copy on the device, even the failed download puts the level in the downloaded
  // list, and the server counts it. A failed update of a level already held is treated
  // differently, as a later test shows.
  EXPECT_TRUE(OnlineLevelItemView::IsInDownloadedList(id));
  ASSERT_TRUE(RunUntil([&] { return ServerRecord(id)["download"] == 1; }));
  EXPECT_TRUE(Rows(menu)[0]->_btnPlay->activeSelf());
}

// The record and the player's rank in the info dialog, the best times in the board (the author's run opens it),
// a run of the player's own, and a report that is sent once.
TEST_P(OnlineBrowser, BoardShowsVerifiedTimesAndAReportIsSentOnce) {
  std::string id = author.ShareNewLevel("Timed");
  ASSERT_FALSE(id.empty());
  TestClient bob = harness->NewClient();
  bob.Join("bobby");
  // Times on the board come from the recorded frames at sixty a second: 300 frames are 5.00
  // seconds.
  ASSERT_TRUE(bob.Call("completeLevel", {{"level_id", id}, {"total_time", 5.0}, {"level_time", 5.0}, {"score", 1.0},
                                         {"uid", bob.Uid()}, {"frames", 300}, {"recording", "10 down\n"}})
                  .first);
  SignInPlayer("viewer");
  RecordedRun run;
  // 250 frames are 4.1667 seconds, shown as 4.16: the value is cut, not rounded. The level time of
  // 4 passed to the completion call is not what the board shows.
  run.frames = 250;
  run.input = "10 down\n";
  FunctionManager::Instance().CompleteOnlineLevel(id, 5, 4, 1, nullptr, &run);
  std::optional<LevelBoard> board;
  // The run is checked on the server some time after it is sent, so the board is asked for again
  // until the run is accepted and three times are listed: the author's, bobby's and this player's.
  // Clearing the old answer makes each round wait for its own.
  ASSERT_TRUE(RunUntil([&] {
    board.reset();
    FunctionManager::Instance().GetLevelBoard(id, -1, [&](std::optional<LevelBoard> b) { board = b; });
    if (!RunUntil([&] { return board.has_value(); })) return false;
    return board->runState == "accepted" && board->top.size() == 3;
  }));
  // The player's 4.16 lies between the author's 1.00 and bobby's 5.00.
  EXPECT_EQ(board->myRank, 2);

  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  OnlineLevelInfoDialog* info = OpenInfo(Rows(menu)[0]);
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !info->_boardLine->text.empty(); }));
  EXPECT_EQ(info->_boardLine->text, "RECORD  1.00  author     YOU  #2  4.16");

  Tap(Child(info, "ButtonBoard"));
  LevelBoardDialog* boardDialog = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (boardDialog = TopDialog<LevelBoardDialog>()) && !boardDialog->isAnimating(); }));
  // The dialog opens with a placeholder text, and the rows are there only once the board has been
  // answered.
  ASSERT_TRUE(RunUntil([&] { return boardDialog->_rows->text != "Loading..."; }));
  EXPECT_EQ(boardDialog->_rows->text, "1.  author\n2.  viewer\n3.  bobby");
  EXPECT_EQ(boardDialog->_times->text, "1.00\n4.16\n5.00");
  EXPECT_EQ(boardDialog->_mine->text, "YOU  #2   4.16");
  EXPECT_TRUE(boardDialog->_btnRaceRecord->interactable);
  Tap(Child(boardDialog, "ButtonClose"));
  // Waits for the closing to finish, so that the next touch reaches the info dialog and not the
  // board above it.
  ASSERT_TRUE(RunUntil([&] { return TopDialog<OnlineLevelInfoDialog>() == info && !info->isAnimating(); }));

  EXPECT_TRUE(info->_btnReport->interactable);
  Tap(Child(info, "ButtonReport"));
  ReportLevelDialog* report = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (report = TopDialog<ReportLevelDialog>()) && !report->isAnimating(); }));
  Tap(Child(report, "Button_broken"));
  ASSERT_TRUE(RunUntil([&] { return !toasts.empty(); }));
  EXPECT_EQ(toasts.back(), ReportLevelDialog::kThanks);
  EXPECT_TRUE(ReportLevelDialog::IsReported(id));
  ASSERT_TRUE(RunUntil([&] { return TopDialog<OnlineLevelInfoDialog>() == info; }));
  EXPECT_FALSE(info->_btnReport->interactable) << "once per level on this device";
  // The server counted it once: a second report of this player is refused.
  EXPECT_FALSE(client.Call("reportLevel", {{"level_id", id}, {"reason", "other"}}).first);
}

TEST_P(OnlineBrowser, FailedDownloadOfANewVersionKeepsTheOldCopyAndItsDate) {
  std::string file;
  std::string id = author.ShareNewLevel("Changing", &file);
  SignInPlayer("keeper");
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  Tap(Child(OpenInfo(Rows(menu)[0]), "ButtonPlay"));
  ASSERT_TRUE(RunUntil([] { return GlobalDataManager::Instance().IsOnlineLevel(); }));
  // The copy on the device is kept under the level id and not under the name of the uploaded file,
  // so a new version would take the place of the old one.
  const std::string first = UploadManager::ReadFile(id);
  ASSERT_FALSE(first.empty());

  // The author shares a new version whose file then goes missing from storage.
  std::string newFile = NewFileName();
  std::string text = ValidLevelText();
  ASSERT_GT(author.Upload(newFile, text), 0);
  // Read before the new share, because the level keeps its id and only a later date tells the
  // versions apart.
  const std::int64_t oldDate = ServerRecord(id)["date"].get<std::int64_t>();
  // With old_id the share replaces the existing level and does not create a second one.
  ASSERT_TRUE(author.Call("shareLevel", {{"level_name", "Changing"}, {"content", newFile}, {"user_name", "author"},
                                         {"size", text.size()}, {"old_id", id}, {"uid", author.Uid()},
                                         {"frames", 60}, {"recording", "10 down\n"}})
                  .first);
  ASSERT_TRUE(author.WaitPublic(id));
  ASSERT_GT(ServerRecord(id)["date"].get<std::int64_t>(), oldDate);
  {
    // Players download the server's checked copy of the version.
    auto db = harness->OpenStore();
    db->Transaction([&](SqlSession& s) { s.Exec("DELETE FROM level_files WHERE level_id = ?", {id}); });
  }
  const std::int64_t newDate = ServerRecord(id)["date"].get<std::int64_t>();
  // The cached list still holds the record with the old date, and with it the game would see no
  // new version to download.
  GlobalDataManager::Instance().OnlineCacheLevels.clear();
  GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;  // back from the play
  menu = Open(LevelListType::TopNew);
  Tap(Child(OpenInfo(Rows(menu)[0]), "ButtonPlay"));
  ConfirmDialog* ask = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (ask = TopDialog<ConfirmDialog>()) != nullptr; }));
  EXPECT_EQ(ask->Message(), OnlineLevelInfoDialog::kLevelErrorAsk);
  // The failed download must not be noted under the new date, or the old file would pass for the
  // new version from then on.
  EXPECT_FALSE(UserDefault::IsDownloadOnlineLevel(id, newDate));  // the next play tries the new version again
  // The old bytes are still there, so a failed download does not empty or overwrite the copy the
  // player already has.
  EXPECT_EQ(UploadManager::ReadFile(id), first);
  EXPECT_FALSE(GlobalDataManager::Instance().IsOnlineLevel());
}

TEST_P(OnlineBrowser, DownloadedListPagesAndSearch) {
  OnlineLevelMenu* mine = Open(LevelListType::MyDownloadLevels);
  EXPECT_EQ(mine->_title->text, "DOWNLOADED LEVELS");
  EXPECT_TRUE(Rows(mine).empty());
  EXPECT_TRUE(mine->_emptyText->gameObject()->activeSelf());

  std::vector<std::string> ids;
  for (int i = 0; i < 53; ++i) ids.push_back(author.ShareNewLevel(i == 3 ? "Crystal Cave" : "Level " + std::to_string(i)));
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  // The first page is full, which leaves three levels for the page that scrolling brings in.
  ASSERT_EQ(menu->_listData->size(), 50u);
  menu->_scroll->SetVerticalNormalizedPosition(0);  // the end of the list comes into view
  ASSERT_TRUE(RunUntil([&] { return menu->_listData->size() == 53u; }));
  std::set<std::string> listed;
  for (const auto& r : *menu->_listData) listed.insert(r.Id);
  // Compared as sets, because levels with the same date may come in any order. With 53 rows and 53
  // different ids, no level is listed twice.
  EXPECT_EQ(listed, std::set<std::string>(ids.begin(), ids.end()));
  // Only the rows in view exist, each showing the level at its place.
  menu->_scroll->SetVerticalNormalizedPosition(0);
  // The new page made the content longer, so the place reached before was no longer the end; after
  // scrolling there again, these frames let the rows be laid out anew.
  Frames(2);
  ASSERT_NE(menu->RowAt(52), nullptr);
  EXPECT_EQ(menu->RowAt(52)->_data->Id, (*menu->_listData)[52].Id);
  EXPECT_EQ(menu->RowAt(0), nullptr);
  const int made = menu->_contentView->childCount();
  // Far fewer row objects than the 53 levels: the number depends on the height of the view and not
  // on the length of the list.
  EXPECT_LT(made, 12);

  menu->_searchField->SetText("crystal");
  Tap(GameObject::Find("ButtonSearch"));
  // Waits for the data and for the row, since the list may be replaced a little before its row is
  // shown.
  ASSERT_TRUE(RunUntil([&] { return menu->_listData->size() == 1u && !Rows(menu).empty(); }));
  EXPECT_EQ(menu->_title->text, "SEARCH: crystal");
  EXPECT_EQ(Rows(menu)[0]->_data->Id, ids[3]);
  // A shorter list hides the surplus rows and reuses the others.
  EXPECT_EQ(menu->_contentView->childCount(), made);
  EXPECT_EQ(ActiveChildren(menu), 1);
  menu->_searchField->SetText("nothing-like-it");
  Tap(GameObject::Find("ButtonSearch"));
  ASSERT_TRUE(RunUntil([&] { return Rows(menu).empty(); }));
  EXPECT_EQ(menu->_emptyText->text, OnlineLevelMenu::kNoMatch);
}

TEST_P(OnlineBrowser, FailedOrHostileListsSaySoAndKeepWhatIsShown) {
  for (int i = 0; i < 53; ++i) author.ShareNewLevel("Level " + std::to_string(i));
  OnlineLevelMenu* menu = Open(LevelListType::TopNew);
  ASSERT_EQ(menu->_listData->size(), 50u);
  {
    // The connection drops before the next page: the rows stay, the player is told, and paging stops.
    TrickleServer dropped("", 0, /*closeAfterSending=*/true);
    // A backend of its own, with its own directory, so the broken connection does not touch the
    // state of the player's client.
    auto cut = MakeBackend(dropped.Url(), harness->NewDir());
    UseInGame(cut.get(), nullptr);
    menu->_scroll->SetVerticalNormalizedPosition(0);
    ASSERT_TRUE(RunUntil([&] { return !toasts.empty(); }));
    EXPECT_EQ(toasts.back(), OnlineLevelMenu::kPageFailed);
    // A repeated request would need both real time and frames to fail again, so both are given
    // before the toasts are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(10);
    EXPECT_EQ(menu->_listData->size(), 50u);
    EXPECT_EQ(toasts.size(), 1u);  // asked once, not again in every frame
    EXPECT_FALSE(menu->IsLoadingPage());
    // The game holds only a plain pointer to the backend, so the real one has to be put back
    // before the temporary one is destroyed at the end of the block.
    UseInGame(client.backend.get(), client.services.get());
  }

  const std::string good = R"({"id":"0a1b2c3d4e5f60718293","name":"Good","user":"ann"})";
  const struct {
    std::string body;
    bool failed;
    std::size_t rows;
  } cases[] = {
      {"", true, 0},                                               // connection lost, nothing answered
      {R"({"result":{"id":"0a1b2c3d4e5f60718293"}})", true, 0},     // a record, not a list
      {R"({"result":[1,"x",[],{"name":"no id"},{"id":""},)" + good + "]}", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    TrickleServer server(c.body, c.body.size(), /*closeAfterSending=*/true);
    auto hostile = MakeBackend(server.Url(), harness->NewDir());
    UseInGame(hostile.get(), nullptr);
    // A list cached by an earlier round would be shown without asking this server at all.
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    menu = Open(LevelListType::TopDownload);
    ASSERT_NE(menu, nullptr);
    // In the last case the list has six entries, and five are dropped: a number, a string, an
    // array, an object without id and one with an empty id. The one good record still counts as a
    // successful load.
    EXPECT_EQ(menu->_listData->size(), c.rows);
    EXPECT_EQ(menu->_emptyText->gameObject()->activeSelf(), c.rows == 0);
    if (c.rows == 0) {
      EXPECT_EQ(menu->_emptyText->text, c.failed ? OnlineLevelMenu::kLoadFailed : OnlineLevelMenu::kEmptyList);
    } else {
      EXPECT_EQ((*menu->_listData)[0].Name, "Good");
    }
    UseInGame(client.backend.get(), client.services.get());
  }
  EXPECT_TRUE(UserDefault::GetAllDownloadedOnlineLevels().empty());  // nothing kept on the device
}

INSTANTIATE_TEST_SUITE_P(Stores, OnlineBrowser, ::testing::Values("sqlite", "postgres"), StoreName);

}  // namespace
}  // namespace umb::test
