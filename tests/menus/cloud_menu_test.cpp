/*
 * Plays one cloud save, load and undo through the real main menu, tapping the buttons a player
 * would and reading the dialogs' rows. Progress saved from one install is loaded on a second
 * install of the same player, and the undo must then restore the second store exactly. The steps
 * depend on each other: a choice opens the comparison, continuing ends in a notice, and that
 * notice is closed before the next tap. The sequence runs once per screen size and leaves
 * screenshots along the way.
 */
#include <memory>
#include <string>

#include "core/game_config.h"
#include "core/placeholder_scenes.h"
#include "editor/core/level_file_store.h"
#include "editor/core/upload_level_file_store.h"
#include "editor/levels/my_level_model.h"
#include "menus/menu_cloud_services.h"
#include "menus/menu_controller.h"
#include "menus/menu_scenes.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_install.h"
#include "services/analytics/analytics_helper.h"
#include "services/cloud/cloud_compare_dialog.h"
#include "services/cloud/user_cloud_helper.h"
#include "services_cloud/cloud_fixture.h"
#include "support/artefacts.h"

namespace umb::test {
namespace {

using H = UserCloudHelper;
using R = CloudCompareDialog;

// Keeps only the names of pressed buttons, in order; other events are dropped, and a button event
// without a name is recorded as an empty string.
class ButtonEvents : public IAnalyticsSink {
 public:
  void LogEvent(const std::string& name, const nlohmann::ordered_json& params) override {
    if (name == "button") buttons.push_back(params.value("button", ""));
  }
  void SetCurrentScreen(const std::string&, const std::string&) override {}
  std::vector<std::string> buttons;
};

/// The main menu drawn by the software renderer at the test's screen size, with a real server behind it.
class CloudMenuTest : public CloudFixture {
 protected:
  // A fixed value, because this suite's test parameter holds the screen size.
  std::string Mode() const override { return "sqlite"; }
  void SetUp() override {
    CloudFixture::SetUp();
    // TearDown still runs after this return and after the skip below, so it has to cope with a
    // setup that stopped halfway.
    if (!harness) return;
    RenderOptions o;
    o.headless = true;
    // stoi stops at the first character that is not a digit, so "1280x720" gives 1280 here, and
    // the part after the 'x' gives 720.
    o.width = std::stoi(GetParam());
    o.height = std::stoi(GetParam().substr(GetParam().find('x') + 1));
    try {
      _render = Engine::Instance().AddSystem(std::make_unique<RenderSystem>(o));
    } catch (const std::exception& ex) {
      GTEST_SKIP() << "no software renderer: " << ex.what();
    }
    InstallInterface();
    InstallCloudSave(&_menuServices, nullptr);  // the backend follows the install in use (Use)
    LevelFileStore::Connect(std::make_shared<UploadLevelFileStore>());  // as the editor's installer does
    RegisterMenuScenes(PlayPurchases::None());
    RegisterPlaceholderScenes();
    events = std::make_shared<ButtonEvents>();
    AnalyticsHelper::Instance().ConnectSink(events);
  }
  void TearDown() override {
    LevelFileStore::Connect(nullptr);
    AnalyticsHelper::Instance().ConnectSink(nullptr);
    CloudFixture::TearDown();
    // The renderer is one of these systems, so _render must not be used from here on.
    Engine::Instance().RemoveAllSystems();
  }

  void OpenMenu() {
    ASSERT_TRUE(Scenes::LoadImmediate(std::string(GameConfig::SCENE_MAIN_MENU)));
    // The menu is opened twice in a test, and an audio manager that already exists is kept.
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    Frames(30);
  }
  static void Tap(GameObject* o) {
    TapElement(o);
    Frames(1);
  }
  /// The top dialog of type T once it has opened (bounded wait).
  template <typename T> T* Opened() {
    T* d = nullptr;
    // If the wait runs out, d is null or a dialog still animating, so callers check for null
    // before using it.
    RunUntil([&] { return (d = Top<T>()) != nullptr && !d->isAnimating(); });
    return d;
  }
  void Shot(const std::string& name) {
    std::string file = ArtefactPath("cloud_" + name + "_" + GetParam() + ".png");
    // The picture is asked for on the next frame and exactly one frame is run, so its result is
    // the last one in the list when it is checked.
    _render->RequestScreenshot(Time::frameCount() + 1, file);
    Frames(1);
    ASSERT_FALSE(_render->screenshotResults().empty());
    EXPECT_TRUE(_render->screenshotResults().back().ok) << _render->screenshotResults().back().error;
  }
  /// The cloud button, then Load (left) or Save (right) in the question that follows; the comparison.
  CloudCompareDialog* Choose(bool save) {
    Tap(GameObject::Find("CloudButton"));
    ConfirmDialog* ask = Opened<ConfirmDialog>();
    EXPECT_TRUE(ask);
    if (!ask) return nullptr;
    EXPECT_EQ(ask->Message(), "Save/Load your game data on cloud.");
    // Taken only on the load path, so the save earlier in the same test does not write the same
    // file.
    if (!save) Shot("question");
    Tap(save ? ask->_buttonYes : ask->_buttonNo);
    return Opened<CloudCompareDialog>();
  }
  void Continue(CloudCompareDialog* d) {
    Tap(d->_buttonYes);
    // Saving and loading end in the same notice, which is left open; the caller closes it with
    // CloseNotice.
    EXPECT_EQ(AwaitNotice(), H::kSyncDone);
    Frames(20);
  }
  // Null means there is no menu or no button, which the test tells apart from a button that exists
  // but is hidden.
  static GameObject* UndoOffer() {
    auto* menu = FindObjectOfType<MenuController>();
    return menu ? menu->_btnCloudUndo : nullptr;
  }
  void CloseNotice() {
    // A notice must already be open, since the dialog is used without a null check; call this
    // after AwaitNotice has seen one.
    Tap(Top<ConfirmDialog>()->_buttonOK);
    Frames(30);
  }

  RenderSystem* _render = nullptr;
  MenuCloudServices _menuServices;
  std::shared_ptr<ButtonEvents> events;
};

TEST_P(CloudMenuTest, SavedOnOneInstallLoadedOnAnotherThroughTheMenuAndUndone) {
  // First machine: progress, saved from the main menu.
  CloudProfile& a = NewPlayer("ada");
  Use(a);
  PlaySomeLevels(0);
  MyLevelModel cave = MyLevelModel::CreateNew(), sky = MyLevelModel::CreateNew();
  cave.Name = "Crystal Cave";
  sky.Name = "Sky Run";
  ASSERT_TRUE(LevelFileStore::SaveLevel(cave.DataKey, ValidLevelText()));
  MyLevelModel::SaveList({cave, sky});
  // Read back from the store, so the later comparison is between two stored texts and not with the
  // text passed in.
  const std::string caveText = LevelFileStore::ReadLevel(cave.DataKey);
  OpenMenu();
  ASSERT_NE(UndoOffer(), nullptr);
  EXPECT_FALSE(UndoOffer()->activeSelf());
  CloudCompareDialog* save = Choose(true);
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Message(), H::kSaveConfirm);
  // Column 0 is this install and column 1 the cloud; with no copy yet, the cloud side shows a
  // dash, spelled here as its UTF-8 bytes.
  EXPECT_EQ(save->RowTexts(R::LevelsDone), (std::array<std::string, 2>{"23 / 100", "\xE2\x80\x94"}));
  EXPECT_EQ(save->RowTexts(R::Date)[1], "no copy yet");
  Shot("save_confirmation");
  Continue(save);
  CloseNotice();
  // Copied while the first install is still in use, because Local() reads whichever install is
  // current and Use(b) switches it.
  const UserData saved = Local();

  // Second machine, same player, further on its own: loading shows what it would lose, and loads.
  CloudProfile& b = SignedInAs("ada");
  Use(b);
  PlaySomeLevels(8);
  MyLevelModel here = MyLevelModel::CreateNew();
  here.Name = "Made Here";
  MyLevelModel::SaveList({here});
  OpenMenu();  // the menu brings old saves up to date: what a load replaces is the store from here on
  const std::string before = StoreText();
  CloudCompareDialog* load = Choose(false);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->Message(), H::kLoadConfirm);
  // The second install is 8 levels and 8 orbs ahead, 31 against 23 and 45 against 37, so loading
  // would lose progress: the local side is marked and the warning appears.
  EXPECT_EQ(load->RowTexts(R::LevelsDone), (std::array<std::string, 2>{"31 / 100", "23 / 100"}));
  EXPECT_EQ(load->RowTexts(R::Orbs), (std::array<std::string, 2>{"45", "37"}));
  EXPECT_EQ(load->RowTexts(R::OwnLevels), (std::array<std::string, 2>{"1", "2"}));
  EXPECT_TRUE(load->IsMarked(R::LevelsDone, 0));
  EXPECT_TRUE(load->ShowsLossWarning());
  Shot("load_confirmation");
  Continue(load);
  EXPECT_EQ(Local().toDict(), saved.toDict()) << "every field as the first machine saved it";
  auto names = [] {
    std::vector<std::string> out;
    for (const auto& m : MyLevelModel::LoadList()) out.push_back(m.Name);
    return out;
  };
  // Progress is replaced by the load, but the level list is merged: the two cloud levels come
  // first and the local one is kept after them.
  EXPECT_EQ(names(), (std::vector<std::string>{"Crystal Cave", "Sky Run", "Made Here"}));
  EXPECT_EQ(LevelFileStore::ReadLevel(cave.DataKey), caveText) << "the level's file came along";
  CloseNotice();
  GameObject* undo = UndoOffer();
  ASSERT_TRUE(undo && undo->activeSelf());
  Shot("undo_offer");

  // One touch takes the load back.
  Tap(undo);
  EXPECT_EQ(AwaitNotice(), H::kUndoDone);
  CloseNotice();
  // The whole store text is compared, so the undo must also take back the merged levels and not
  // just the progress.
  EXPECT_EQ(StoreText(), before);
  EXPECT_EQ(names(), (std::vector<std::string>{"Made Here"}));
  EXPECT_FALSE(undo->activeSelf());
  // The cloud button reports btn_cloud_save in both rounds, as the choice comes after it: yes is
  // the save, no the load. The exact list also requires that continuing, closing notices and
  // undoing add no button events.
  EXPECT_EQ(events->buttons, (std::vector<std::string>{"btn_cloud_save", "btn_cloud_save_yes", "btn_cloud_save",
                                                       "btn_cloud_save_no"}));
}

// One wide and one 4:3 screen; the size is also part of the screenshot names, so the two runs do
// not overwrite each other.
INSTANTIATE_TEST_SUITE_P(Screens, CloudMenuTest, ::testing::Values("1280x720", "960x720"), StoreName);

}  // namespace
}  // namespace umb::test
