/*
 * Plays the online screens against a loopback server with the software renderer, checking their
 * state and saving pictures. One fixture sets up the engine, templates and screenshots; a second
 * builds on it with input, physics and the real run checker, for a race against a ghost. Each test
 * first puts levels on the server through separate clients, then loads the browser scene and works
 * it with taps or direct calls. Network answers are awaited with RunUntil and animations with
 * Settle, so a picture is taken only after both. The setups share process-wide singletons, which
 * the teardowns clear in reverse order.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "core/global_data_manager.h"
#include "core/placeholder_scenes.h"
#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "online/level_board_dialog.h"
#include "online/level_thumbnail.h"
#include "online/online_level_info_dialog.h"
#include "online/online_level_item_view.h"
#include "online/online_level_menu.h"
#include "online/rate_diff_dialog.h"
#include "level/level_document_codec.h"
#include "level/level_templates.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_system.h"
#include "platform/render/sprite_renderer.h"
#include "play/checkpoint_manager.h"
#include "play/ghost_request.h"
#include "play/ghost_runner.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_events.h"
#include "play/play_registration.h"
#include "play/player_controller.h"
#include "play/run_recorder.h"
#include "play/touch_input.h"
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
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_install.h"
#include "support/artefacts.h"
#include "support/ui_touch.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/progress_dialog.h"

namespace umb::test {
namespace {

/// The browser drawn by the software renderer at 16:9 and 4:3, for people to look at.
class OnlineScreens : public OnlineFixture {
 protected:
  // The test parameter is a picture size here, so the store is fixed; the base would take
  // "1280x720" for a store name.
  std::string Mode() const override { return "sqlite"; }
  void SetUp() override {
    OnlineFixture::SetUp();
    // GTEST_SKIP in the base leaves only the base's SetUp, so control comes back here; a null
    // harness is the sign that it skipped.
    if (!harness) return;
    RenderOptions o;
    o.headless = true;
    // stoi stops at the first character that is no digit: "1280x720" gives 1280.
    o.width = std::stoi(GetParam());
    // The height starts after the 'x': in "1280x720" that is index 4, so the substring from 5
    // gives 720.
    o.height = std::stoi(GetParam().substr(GetParam().find('x') + 1));
    Engine& e = Engine::Instance();
    // A clean set: a suite before may have left its tween system, and a second one runs every tween twice.
    e.RemoveAllSystems();
    try {
      // Ownership goes to the engine; _render only points at the system and must not be used after
      // RemoveAllSystems.
      _render = e.AddSystem(std::make_unique<RenderSystem>(o));
    } catch (const std::exception& ex) {
      // The test body is then left out but TearDown still runs, so it has to cope with a setup
      // that stopped here, with _render null.
      GTEST_SKIP() << "no software renderer: " << ex.what();
    }
    e.AddSystem(std::make_unique<TweenSystem>());
    InstallInterface();
    TweenManager::Instance().KillAll();
    Templates::Clear();
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    OnlineLevelMenu::Register();
    RegisterPlaceholderScenes();
    // The level cache and the thumbnails outlive a test, and each test has a new server: entries
    // from the one before would stand for levels this server does not know.
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    LevelThumbnail::Clear();
    Time::setTimeScale(1);
  }
  void TearDown() override {
    // Running tweens go first, while the objects they move still exist; the base teardown resets
    // the world.
    TweenManager::Instance().KillAll();
    Templates::Clear();
    LevelThumbnail::Clear();
    OnlineFixture::TearDown();
    // Last, because the base SetUp of the next test expects an engine without systems.
    Engine::Instance().RemoveAllSystems();
  }
  void Shot(const std::string& name) {
    std::string file = ArtefactPath("online_" + name + "_" + GetParam() + ".png");
    // The request names the coming frame, which the single step below then draws: asked for at
    // frame 100, the picture is of frame 101. The size in the file name keeps the two runs of a
    // test apart.
    _render->RequestScreenshot(Time::frameCount() + 1, file);
    Frames(1);
    // A failed ASSERT here leaves only Shot, not the test that called it. Results pile up over a
    // test, so the last one belongs to this request.
    ASSERT_FALSE(_render->screenshotResults().empty());
    EXPECT_TRUE(_render->screenshotResults().back().ok) << _render->screenshotResults().back().error;
  }
  // Thirty frames of 1/60 s are half a second of game time for dialogs and tweens to come to rest.
  // It hardly takes real time, so use RunUntil for whatever depends on the network.
  void Settle() {
    for (int i = 0; i < 30; ++i) Frames(1);
  }
  // The extra frame lets the interface handle the touch before the caller looks at the result.
  void Tap(GameObject* o) {
    TapElement(o);
    Frames(1);
  }
  RenderSystem* _render = nullptr;
};

TEST_P(OnlineScreens, NewLevelsInfoVoteProgressAndSearch) {
  TestClient author = harness->NewClient();
  author.Join("nightowl");
  int seed = 0;
  for (const char* name : {"Crystal Cave", "Sky Run", "The Long Fall", "Upside Down", "Three Locks"})
    ASSERT_FALSE(author.ShareNewLevel(name, nullptr, SampleLevelText(seed++)).empty());
  GlobalDataManager::Instance().LevelType = LevelListType::TopNew;
  ASSERT_TRUE(Scenes::LoadImmediate("OnlineLevelScene"));
  AudioManager::CreateDefault();
  OnlineLevelMenu* menu = nullptr;
  // The list fills before its pictures arrive, so the wait covers both. The menu is looked up anew
  // in each round since it may not be live in the first ones, and a row can still be null after
  // the data has come.
  ASSERT_TRUE(RunUntil([&] {
    menu = OnlineLevelMenu::Live();
    if (!menu || menu->_listData->size() != 5) return false;
    for (int i = 0; i < 5; ++i)
      if (!menu->RowAt(i) || !menu->RowAt(i)->_thumbnail->sprite.valid()) return false;
    return true;
  }));
  Settle();
  Shot("new_levels");

  Tap(menu->RowAt(0)->gameObject());
  Settle();
  auto* info = dynamic_cast<OnlineLevelInfoDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(info, nullptr);
  // The dialog loads its own picture, apart from the one in the row.
  ASSERT_TRUE(RunUntil([&] { return info->_thumbnail->sprite.valid(); }));
  Shot("info_dialog");

  info->OnButtonRateDiffTouched();
  Settle();
  ASSERT_NE(dynamic_cast<RateDiffDialog*>(DialogManager::Instance()->Top()), nullptr);
  Shot("difficulty_vote");
  DialogManager::Instance()->Top()->Hide();
  Settle();

  // A server that has sent 42 % of the file and then stalls: the progress window shows how far it came.
  TrickleServer slow(std::string(10000, 'x'), 4200, /*closeAfterSending=*/false);
  // A second backend with its own folder, aimed at the slow server. It is a local of this test, so
  // the game must be given its usual backend again before the test ends.
  auto stalled = MakeBackend(slow.Url(), harness->NewDir());
  UseInGame(stalled.get(), nullptr);
  // The model came from the real server, but the file is now asked of the slow one.
  OnlineLevelInfoDialog::DownloadAndPlay(info->Model());
  ProgressDialog* progress = nullptr;
  // 4200 of 10000 bytes is 0.42, so 0.4 is passed only when nearly all that will come has come.
  // The exact value is checked after Settle, which also shows that the bar stays there.
  ASSERT_TRUE(RunUntil([&] {
    progress = dynamic_cast<ProgressDialog*>(DialogManager::Instance()->Top());
    return progress && progress->progress() > 0.4f;
  }));
  Settle();
  EXPECT_NEAR(progress->progress(), 0.42f, 0.01f);
  Shot("download_progress");
  Tap(GameObject::Find("ButtonCancel"));
  // The dialog below may be on top again, or none at all; the cast gives null in both cases.
  ASSERT_TRUE(RunUntil([&] { return dynamic_cast<ProgressDialog*>(DialogManager::Instance()->Top()) == nullptr; }));
  // Released only after the cancel, so that the cancel meets a transfer that is still open.
  slow.Release();
  UseInGame(client.backend.get(), client.services.get());
  info->Hide();
  Settle();

  menu->_searchField->SetText("cave");
  menu->Search("cave");
  // The list held five levels before, so a size of one cannot be the old content; of the five
  // names only "Crystal Cave" contains the word.
  ASSERT_TRUE(RunUntil([&] { return menu->_listData->size() == 1 && !menu->_loadingObject->activeSelf(); }));
  ASSERT_TRUE(RunUntil([&] {
    return menu->RowAt(0) && menu->RowAt(0)->_thumbnail->sprite.valid();
  }));
  Settle();
  Shot("search_result");
}

// The record in the info dialog and the board of verified times, with the player's own rank.
TEST_P(OnlineScreens, InfoRecordAndLevelBoard) {
  TestClient author = harness->NewClient();
  author.Join("nightowl");
  std::string id = author.ShareNewLevel("Crystal Cave");
  ASSERT_FALSE(id.empty());
  // Runs the verifier double takes as won in the frames they claim.
  const std::pair<const char*, int> racers[] = {{"swiftfox", 1452}, {"moonlit", 1610}, {"pebble", 1733},
                                                {"glowworm", 1901}, {"slowpoke", 2440}};
  // Each racer needs an account of its own to get a separate place on the board. They send equal
  // times and scores and differ only in frames, so the frames decide their order.
  for (const auto& [name, frames] : racers) {
    TestClient racer = harness->NewClient();
    racer.Join(name);
    ASSERT_TRUE(racer.Call("completeLevel", {{"level_id", id}, {"total_time", 40.0}, {"level_time", 30.0}, {"score", 1.0},
                                             {"uid", racer.Uid()}, {"frames", frames}, {"recording", "120 down\n"}})
                    .first);
  }
  ASSERT_TRUE(client.CreateAccount("player"));
  // Empty means no answer yet, which a plain bool could not tell from an answer of false.
  std::optional<bool> signedIn;
  AuthManager::Instance().Login([&](bool r) { signedIn = r; });
  ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));
  RecordedRun mine;
  mine.frames = 1788;
  mine.input = "120 down\n";
  // No callback is given, so the server is polled below for the outcome. The run is passed by
  // address and stays in scope through that wait.
  FunctionManager::Instance().CompleteOnlineLevel(id, 40, 30, 1, nullptr, &mine);
  ASSERT_TRUE(RunUntil([&] {
    auto [ok, b] = client.Call("getLevelBoard", {{"level_id", id}});
    // Seven runs are the author's, the five racers' and the player's. The count alone is not
    // enough: the player's own run must also have passed its check, or the board would show no
    // rank for it.
    return ok && b["count"] == 7 && b["run"].is_object() && b["run"]["state"] == "accepted";
  }));

  GlobalDataManager::Instance().LevelType = LevelListType::TopNew;
  ASSERT_TRUE(Scenes::LoadImmediate("OnlineLevelScene"));
  AudioManager::CreateDefault();
  OnlineLevelMenu* menu = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (menu = OnlineLevelMenu::Live()) && menu->_listData->size() == 1; }));
  Settle();
  Tap(menu->_contentView->GetChild(0)->gameObject());
  Settle();
  auto* info = dynamic_cast<OnlineLevelInfoDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(info, nullptr);
  // The picture and the record line come from separate requests, in either order.
  ASSERT_TRUE(RunUntil([&] { return info->_thumbnail->sprite.valid() && !info->_boardLine->text.empty(); }));
  Settle();
  Shot("info_record");

  info->OnButtonBoardTouched();
  Settle();
  auto* board = dynamic_cast<LevelBoardDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(board, nullptr);
  // The dialog opens with this placeholder; other text means that the board has been answered.
  ASSERT_TRUE(RunUntil([&] { return board->_rows->text != "Loading..."; }));
  Settle();
  Shot("level_board");
  // At 60 frames a second 1788 frames are 29.80 s. The faster racers have 1452, 1610 and 1733
  // frames (24.20, 26.83 and 28.88 s); with the author's run that makes four ahead.
  EXPECT_EQ(board->_mine->text, "YOU  #5   29.80") << "behind the author's own run and three faster ones";
}

// StoreName returns the parameter unchanged as the test's suffix, which works because the sizes
// hold only letters and digits, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Screens, OnlineScreens, ::testing::Values("1280x720", "960x720"), StoreName);

// A floor with the goal seven cells on, spikes along the ceiling and a gravity changer far off: a short run
// that a late start loses.
std::string RaceLevel() {
  OrderedJson objects = OrderedJson::array();
  auto object = [&](ObjectType type, int x, int y) {
    // The tid packs the cell into one number: the goal at (8, 1) gets 80001. It stays unique while
    // y is below 10000.
    objects.push_back({{"type", static_cast<int>(type)}, {"index", 0}, {"scale", {1.0, 1.0}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1.0, 1.0}}, {"auto_rot", false}, {"can_move", false}});
  };
  object(ObjectType::Start, 1, 1);
  object(ObjectType::Goal, 8, 1);
  for (int x = 0; x <= 20; ++x) object(ObjectType::Spike, x, 4);
  object(ObjectType::GravityChanger, 19, 1);
  OrderedJson map;
  map["objects"] = objects;
  // One row of floor, x 0 to 20, with eight characters a cell: 21 * 8 = 168. Changing the width
  // means changing x1 and this count together.
  map["tilemaps"] = OrderedJson::array({{{"x0", 0}, {"x1", 20}, {"y0", 0}, {"y1", 0}, {"data", std::string(21 * 8, '0')}}});
  map["bg"] = 0;
  map["sub_bg"] = OrderedJson::array();
  return LevelDocumentCodec::Encode(map);
}

// The frame in which `recording` wins `document`, as the server's check plays it (0 when it does not win).
std::int64_t WinningFrame(const std::string& document, const std::string& recording) {
  std::string request = nlohmann::json{{"document", document}, {"recording", recording}, {"frames", 900}}.dump();
  // The process id keeps test processes that run at the same time from overwriting each other's
  // request.
  std::string in = ::testing::TempDir() + "race_request_" + std::to_string(getpid()) + ".json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program reads it.
  std::ofstream(in) << request;
  // The quotes allow spaces in the paths, and dropping the error output leaves only the answer to
  // parse.
  FILE* p = popen((std::string("'") + UMB_VERIFIER_BIN + "' < '" + in + "' 2>/dev/null").c_str(), "r");
  std::string out;
  // If the program could not be started, p is null, the loop does not run and the empty text ends
  // up as 0 below.
  for (char buf[4096]; p && std::fgets(buf, sizeof buf, p);) out += buf;
  if (p) pclose(p);
  std::remove(in.c_str());
  // With exceptions off, unreadable text gives a discarded value, which is not an object and so
  // counts as no win.
  nlohmann::json answer = nlohmann::json::parse(out, nullptr, false);
  return answer.is_object() && answer.value("outcome", "") == "win" ? answer.value("frame", std::int64_t{0}) : 0;
}

/// The browser and the play scene together, shares checked by the real program so that the record has a path:
/// a race goes from the list through the board into the level with a scripted finger.
class OnlineGhostRace : public OnlineScreens {
 protected:
  // The base SetUp asks for this when it makes the harness, so the server checks runs with the
  // same program as WinningFrame.
  std::string Verifier() const override { return UMB_VERIFIER_BIN; }
  void SetUp() override {
    OnlineScreens::SetUp();
    // A skip in either parent returns only from that parent's SetUp; IsSkipped also covers a
    // missing renderer, where the harness does exist.
    if (IsSkipped() || !harness) return;
    Engine& e = Engine::Instance();
    Physics2D::setGravity({0, -9.81f});
    PhysicsSystem::Current();
    _input = e.AddSystem(std::make_unique<InputSystem>(false));
    Input::Reset();
    _input->SetScript(_script);
    TouchInput::SetSource(nullptr);
    RegisterPlayTemplates();
    RegisterObjectTemplates();
    RegisterMotionTemplates();
    LevelTemplates::Register();
    RegisterLevelScene();
  }
  void TearDown() override {
    // The ghost request, the events, the checkpoints and the current level are process-wide, so
    // they are cleared here or the next test would start with this race's state.
    GhostRequest::Clear();
    PlayEvents::ClearAll();
    CheckpointManager::GetInstance().Reset();
    GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;
    GlobalDataManager::Instance().CurrentLevelId.clear();
    GlobalDataManager::Instance().CurrentMapData.clear();
    OnlineScreens::TearDown();
  }
  void FingerDown() {
    // Down from the coming frame on, with no release added, so the finger stays down. The grown
    // script is handed over again as a whole.
    _script.AddDown(Time::frameCount() + 1);
    _input->SetScript(_script);
  }
  InputSystem* _input = nullptr;
  InputScript _script;
};

TEST_P(OnlineGhostRace, RaceTheRecordRunsItsGhostBesideThePlayer) {
  const std::string level = RaceLevel();
  // Both are in frames: the record presses at 130 and the player 24 later, 0.4 s at 60 frames a
  // second.
  const int recordStart = 130, lateBy = 24;
  // The claimed frame count comes from the program itself, so it agrees with what the server finds
  // when it replays the same recording.
  const std::int64_t recordFrames = WinningFrame(level, std::to_string(recordStart) + " down\n");
  ASSERT_GT(recordFrames, recordStart) << "the record holder's finger wins the level";
  TestClient author = harness->NewClient();
  author.Join("swiftfox");
  std::string file = NewFileName();
  ASSERT_EQ(author.Upload(file, level), static_cast<std::int64_t>(level.size()));
  // Shared with explicit frames and recording, since the real check needs a run that wins this
  // very level.
  auto [shared, idValue] = author.Call("shareLevel", {{"level_name", "Ceiling Dash"}, {"content", file},
                                                      {"user_name", "swiftfox"}, {"size", level.size()}, {"old_id", ""},
                                                      {"uid", author.Uid()}, {"frames", recordFrames},
                                                      {"recording", std::to_string(recordStart) + " down\n"}});
  ASSERT_TRUE(shared && idValue.is_string()) << idValue.dump();
  const std::string id = idValue.get<std::string>();
  // The level has to be public before the browser loads, as the test opens it from the list of new
  // levels.
  ASSERT_TRUE(author.WaitPublic(id)) << "the real check takes the record holder's run";

  ASSERT_TRUE(client.CreateAccount("player"));
  std::optional<bool> signedIn;
  AuthManager::Instance().Login([&](bool r) { signedIn = r; });
  ASSERT_TRUE(RunUntil([&] { return signedIn.has_value(); }));

  GlobalDataManager::Instance().LevelType = LevelListType::TopNew;
  ASSERT_TRUE(Scenes::LoadImmediate("OnlineLevelScene"));
  AudioManager::CreateDefault();
  OnlineLevelMenu* menu = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (menu = OnlineLevelMenu::Live()) && menu->RowAt(0); }));
  Settle();
  Tap(menu->RowAt(0)->gameObject());
  Settle();
  auto* info = dynamic_cast<OnlineLevelInfoDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(RunUntil([&] { return !info->_boardLine->text.empty(); }));
  Tap(GameObject::Find("ButtonBoard"));
  Settle();
  auto* board = dynamic_cast<LevelBoardDialog*>(DialogManager::Instance()->Top());
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(RunUntil([&] { return board->_rows->text != "Loading..."; }));
  // The whole text is compared: the author's run is the only one, so there is one line.
  EXPECT_EQ(board->_rows->text, "1.  swiftfox");
  ASSERT_TRUE(board->_btnRaceRecord->interactable);
  Tap(GameObject::Find("ButtonRaceRecord"));

  // The ghost is fetched, the level downloaded and the play scene loaded with the record holder beside.
  GhostRunner* ghost = nullptr;
  // The scene appears only after the ghost and the level have been fetched, so all three are
  // looked for again in each round.
  ASSERT_TRUE(RunUntil([&] {
    return RunRecorder::instance && PlayerController::instance && (ghost = FindObjectOfType<GhostRunner>()) != nullptr;
  })) << "no ghost in the level";
  EXPECT_EQ(GlobalDataManager::Instance().CurrentLevelId, id);
  // One entry fewer than the winning frame: a run won in frame 400 has a path of 399.
  EXPECT_EQ(static_cast<std::int64_t>(ghost->Path().size()), recordFrames - 1) << "the path the check recorded";
  // Stops at level frame 130 + 24 - 1 = 153, because FingerDown takes effect one frame later, at
  // 154.
  ASSERT_TRUE(RunUntil([&] { return RunRecorder::instance->LevelFrame() >= recordStart + lateBy - 1; }, 30));
  FingerDown();
  // The record holder at the goal, the player behind by the late start: the goal shows through the ghost.
  ASSERT_TRUE(RunUntil([&] { return RunRecorder::instance->LevelFrame() >= recordFrames - 3; }, 30));
  // Looked at three frames before the record wins, when the ghost is close to the goal but its run
  // is not over.
  GameObject* body = GameObject::Find("GhostBody");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->activeInHierarchy()) << "the ghost is to be seen";
  SpriteRenderer* look = body->GetComponent<SpriteRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_LT(look->color().a, 0.5f) << "see-through";
  Vec3 at = ghost->transform()->position(), player = PlayerController::instance->transform()->position();
  // Both run the same level with the same kind of press, so the gap along x comes from the late
  // start, while their heights should agree.
  EXPECT_GT(at.x - player.x, 0.5f) << "ahead of the player: ghost " << at.x << ", player " << player.x;
  EXPECT_NEAR(at.y, player.y, 0.5f) << "on the same floor";
  EXPECT_FALSE(PlayerController::instance->_didGoal);
  // Taken last because Shot steps one more frame, which would move both runners before the checks.
  Shot("ghost_race");
}

// Tests of a derived fixture form a suite of their own, which the instantiation of OnlineScreens
// does not cover.
INSTANTIATE_TEST_SUITE_P(Screens, OnlineGhostRace, ::testing::Values("1280x720", "960x720"), StoreName);

}  // namespace
}  // namespace umb::test
