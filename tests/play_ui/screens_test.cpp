/*
 * Draws the play scene without a window at two screen sizes, saves each shot as a PNG and samples
 * pixels to see that interface elements were drawn and lie on the screen. SetUp adds the renderer
 * on top of the play fixture. A test brings the scene to the wanted moment, calls Shot(), and
 * after that ExpectLit(), which reads the frame just drawn. Some shots, such as the loading dialog
 * and the toast, are checked just for having been written.
 */
#include <cstdlib>
#include <filesystem>

#include "platform/render/procedural_textures.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "play/objects/object_templates.h"
#include "platform/ui/ui_install.h"
#include "play/ui/win_level_dialog.h"
#include "play_ui_fixture.h"
#include "ui/dialogs/loading_dialog.h"
#include "ui/dialogs/notification_controller.h"
#include "ui/dialogs/progress_dialog.h"
#include "support/artefacts.h"

namespace umb::test {
namespace {

/// The play scene drawn by the software renderer at a chosen size; each shot is checked for light where the
/// interface must be.
class Screens : public PlayUiFixture, public ::testing::WithParamInterface<Vec2i> {
 protected:
  void SetUp() override {
    PlayUiFixture::SetUp();
    RenderOptions o;
    o.headless = true;
    o.width = GetParam().x;
    o.height = GetParam().y;
    try {
      _render = Engine::Instance().AddSystem(std::make_unique<RenderSystem>(o));
    } catch (const std::exception& e) {
      // GTEST_SKIP returns from SetUp and keeps the test body from running, so no body meets a
      // null `_render`; TearDown still runs.
      GTEST_SKIP() << "no software renderer: " << e.what();
    }
    InstallInterface();
  }
  void TearDown() override {
    PlayUiFixture::TearDown();
    // The renderer belongs to this test only; the next fixture adds the systems it needs again.
    Engine::Instance().RemoveAllSystems();
  }

  /// A lit floor and walls so the interface has a level behind it.
  static LevelSpec LitLevel() {
    LevelSpec spec = FlatLevel();
    spec.extra = [](GameObject* level, LevelSetting*) {
      for (Transform* child : level->transform()->children()) {
        GameObject* o = child->gameObject();
        auto* box = o->GetComponent<BoxCollider2D>();
        // Other children of the level are passed over. A wall needs its collider because the
        // sprite takes its size from it, so the picture covers what the player touches.
        if (o->name() != "Wall" || !box) continue;
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->setSprite(ProceduralTextures::GetSprite("wall_edged"));
        sr->setSize(box->size());
        sr->setColor({0.35f, 0.55f, 0.9f, 1});
      }
    };
    return spec;
  }

  /// Draws the next frame into `name`_WxH.png; the frame's renderer stays readable until the next one.
  void Shot(const std::string& name) {
    std::string file = ArtefactPath(name + "_" + std::to_string(GetParam().x) + "x" +
                                    std::to_string(GetParam().y) + ".png");
    // The request names a frame still to come, and Frames(1) then draws it. File names look like
    // pause_menu_1280x720.png.
    _render->RequestScreenshot(Time::frameCount() + 1, file);
    Frames(1);
    ASSERT_FALSE(_render->screenshotResults().empty());
    EXPECT_TRUE(_render->screenshotResults().back().ok) << _render->screenshotResults().back().error;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  }
  /// Some pixel inside the element's screen rectangle is lit (its text or picture was drawn).
  void ExpectLit(GameObject* element) {
    ASSERT_NE(element, nullptr);
    ScreenRect r = element->GetComponent<RectTransform>()->ScreenBounds();
    EXPECT_GE(r.x, -1) << element->name() << " starts left of the screen";
    EXPECT_LE(r.x + r.w, GetParam().x + 1) << element->name() << " ends right of the screen";
    EXPECT_GE(r.y, -1) << element->name();
    EXPECT_LE(r.y + r.h, GetParam().y + 1) << element->name();
    float best = 0;
    // Takes the brightest of 15 by 7 points inside the rectangle, edges left out; in an element
    // 160 pixels wide the columns are 10 pixels apart.
    for (int i = 1; i < 16; ++i)
      for (int j = 1; j < 8; ++j) {
        Rgba c = _render->renderer().ReadPixel(static_cast<int>(r.x + r.w * i / 16), static_cast<int>(r.y + r.h * j / 8));
        best = std::max(best, c.r + c.g + c.b);
      }
    // The three channels are added, so white is 3 and 1.2 is an average of 0.4 per channel.
    EXPECT_GT(best, 1.2f) << element->name() << " is dark";
  }
  void CloseAll() {
    DialogManager::Instance()->HideAllDialogs();
    Frames(1);
  }

  RenderSystem* _render = nullptr;
};

TEST_P(Screens, PauseMenuAndInterfaceOverALevel) {
  UserDefault::setOrbCount(120);
  UserDefault::setSkipItemInfoShow(true);
  RegisterObjectTemplates();
  LevelSpec spec = LitLevel();
  // The capture copies LitLevel's hook before the assignment replaces it; without the call to
  // `lit` the walls would have no sprites.
  spec.extra = [lit = spec.extra](GameObject* level, LevelSetting* setting) {
    lit(level, setting);
    Templates::Instantiate("LevelObjects/GravityChanger", level->transform())->transform()->setPosition(Vec2{4, 2});
  };
  RegisterLevel(11, spec);
  LoadLevel(11);
  SkipPan();
  // 72 frames give the fade after the pan time to finish, and leave about 0.4 of the two-second
  // gravity ring to be seen.
  Seconds(1.2f);
  Shot("level_interface");
  EXPECT_FALSE(Shown(Menu()->_blackBg));
  ExpectLit(Ui()->levelNameText);
  ExpectLit(Ui()->timeLabel->gameObject());
  ExpectLit(Ui()->_btnPause);
  ExpectLit(Ui()->skipButton);
  ExpectLit(Ui()->gravityIconContainer);

  Tap(Ui()->_btnPause);
  Shot("pause_menu");
  ExpectLit(Panel()->levelCountText->gameObject());
  for (const char* b : {"BtnResume", "BtnRestart", "BtnLevels", "BtnHome"}) ExpectLit(FindAll(b).front());
}

TEST_P(Screens, DeathFlash) {
  LevelSpec spec = LitLevel();
  spec.spikes = {{{2, 0.3f}, {0.3f, 0.3f}}};
  RegisterLevel(0, spec);
  LoadLevel(0);
  SkipPan();
  FingerDown();
  Image* flash = Menu()->_blinkImage;
  // Stops in the middle of the flash, which lasts a few frames. The shot is drawn one frame later,
  // and the 1.5 asked of the centre pixel is half of full white.
  ASSERT_TRUE(FramesUntil([&] { return flash->color.a > 0.5f; }, 240));
  Shot("death_flash");
  Rgba mid = _render->renderer().ReadPixel(GetParam().x / 2, GetParam().y / 2);
  EXPECT_GT(mid.r + mid.g + mid.b, 1.5f);
}

TEST_P(Screens, DialogsOverALevel) {
  RegisterLevel(0, LitLevel());
  LoadLevel(0);
  SkipPan();
  ConfirmDialog::ShowNotice("Unlocks the next level without playing this one.");
  // 24 frames for the dialog to open. CloseAll() after a shot keeps this dialog out of the next
  // picture.
  Seconds(0.4f);
  Shot("notice");
  ExpectLit(TopNotice()->_buttonOK);
  CloseAll();

  ConfirmDialog::ShowConfirm("Do you want to unlock level 13?");
  Seconds(0.4f);
  Shot("confirm");
  ExpectLit(TopNotice()->_buttonYes);
  ExpectLit(TopNotice()->_buttonNo);
  CloseAll();

  DialogManager::GetOrCreate().ShowLoading("Loading");
  Seconds(0.4f);
  Shot("loading");
  CloseAll();

  ProgressDialog* progress = ProgressDialog::ShowDialog();
  Seconds(0.4f);
  progress->SetProgress(0.42f);
  Shot("progress_42");
  CloseAll();

  NotificationController* toast = NotificationController::ShowNotification("* New area is unlocked!");
  ASSERT_NE(toast, nullptr);
  toast->DoShow();
  Seconds(0.6f);
  Shot("toast");
}

TEST_P(Screens, WinDialogAfterAnEditorTestPlay) {
  UserDefault::SetCurrentEditLevelId("my_level");
  Start(LevelPlayType::Editor);
  FingerDown();
  // The editor's level is the fixture's flat one, with the goal 3 units ahead. Instance() is
  // tested first, as there may be no manager before the first dialog; 900 frames allow 15 seconds.
  ASSERT_TRUE(FramesUntil([] { return DialogManager::Instance() && DialogManager::Instance()->DialogCount() > 0; }, 900));
  Seconds(0.5f);
  Shot("win_editor");
  for (const char* b : {"BtnReplay", "BtnEdit", "BtnMenu", "Labels", "Values"}) ExpectLit(FindAll(b).front());
}

// One 16:9 and one 4:3 screen, so the layout is tried wide and narrow. The name function gives
// suffixes such as 1280x720, which keep to the letters and digits gtest accepts.
INSTANTIATE_TEST_SUITE_P(Aspects, Screens, ::testing::Values(Vec2i{1280, 720}, Vec2i{1024, 768}),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
}  // namespace umb::test
