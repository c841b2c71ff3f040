/*
 * Builds the interface of a level in code and registers it as named templates.
 * InstallLevelInterface is the entry: it registers the builders for the pause interface, the win
 * dialog and its fireworks, and adds once an object that reports dialog events to the level.
 * BuildPauseInterface creates the canvas and its PauseMenuController first, because the builders
 * of the running-level and pause views wire buttons to that menu. Those two builders also hand the
 * objects they make to the fields of their controllers, which work on them from then on.
 */
#include "play/ui/level_interface.h"

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/render/particle_system.h"
#include "platform/render/sorting_layers.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "play/level_manager.h"
#include "play/play_registration.h"
#include "play/ui/game_ui_controller.h"
#include "play/ui/pause_menu_controller.h"
#include "play/ui/pause_ui_controller.h"
#include "play/ui/win_level_dialog.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {

constexpr int kInterfaceSortOrder = 10;  // over the level, under the dialogs
// Anchors run from {0, 0} at the bottom left to {1, 1} at the top right, so an offset of {56, -56}
// from kTopLeft lies 56 units right of and 56 below that corner.
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1};
constexpr Rgba kOrbColor{0.55f, 0.85f, 1.0f, 1};

/// Hands the dialog manager's show and hide events to the level so that it pauses under dialogs.
class LevelDialogPause : public Component {
 public:
  void Awake() override {
    DialogManager& m = DialogManager::GetOrCreate();
    _manager = &m;
    // The listeners look up LevelManager::instance when an event fires, so a dialog event that
    // comes while no level exists is simply ignored.
    _show = m.OnEventDialogShow().AddListener([] {
      if (LevelManager::instance) LevelManager::instance->OnDialogShown();
    });
    _beginHide = m.OnEventDialogBeginHide().AddListener([&m] {
      if (LevelManager::instance) LevelManager::instance->OnDialogBeginHide(m.DialogCount());
    });
    _hide = m.OnEventDialogHide().AddListener([&m] {
      if (LevelManager::instance) LevelManager::instance->OnDialogHidden(m.DialogCount());
    });
  }
  void OnDestroy() override {
    // The ids belong to the manager they came from. If that one is gone or another has taken its
    // place, there is nothing to remove, and using the ids on the new one could drop someone
    // else's listener.
    if (DialogManager::Instance() != _manager || !IsAlive(_manager)) return;
    _manager->OnEventDialogShow().RemoveListener(_show);
    _manager->OnEventDialogBeginHide().RemoveListener(_beginHide);
    _manager->OnEventDialogHide().RemoveListener(_hide);
  }

 private:
  Ref<DialogManager> _manager;
  Event<>::Id _show = 0, _beginHide = 0, _hide = 0;
};

/// The red dot and the "NEW" tag of an item button whose explanation is unread.
void AddBadges(Transform* button, float size) {
  // The names Dot and New are a contract with SetBoosterItemInfoShow, which finds the marks by
  // them. For a size of 72 the dot's centre lies 8.64 units in from the button's top right corner
  // both ways.
  GameObject* dot = UiBuilder::Rect("Dot", button, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-size * 0.12f, -size * 0.12f},
                                    {18, 18});
  UiBuilder::AddImage(dot, UiStyle::Circle(), UiStyle::kAccentBad);
  GameObject* tag = UiBuilder::Rect("New", button, {0, 1}, {0, 1}, {0.5f, 0.5f}, {size * 0.1f, -size * 0.06f},
                                    {46, 20});
  UiStyle::MakeRounded(tag->AddComponent<Image>(), UiStyle::kAccentWarm);
  GameObject* caption = UiBuilder::Stretched("Text", tag->transform());
  UiBuilder::AddText(caption, "NEW", 14, {0.06f, 0.08f, 0.12f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
}

Text* AddLabel(Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize,
               Rgba color, bool bold) {
  GameObject* o = UiBuilder::Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, pos, size);
  return UiBuilder::AddText(o, "", fontSize, color, TextAlignH::Center, TextAlignV::Middle, bold);
}

/// Level name, time, gravity timer, item buttons and the pause (or, in a test play, close) button.
GameUiController* BuildGameUi(Transform* parent, PauseMenuController* menu, PlayPurchases& purchases) {
  GameObject* root = UiBuilder::Stretched("GameUi", parent);
  root->AddComponent<CanvasGroup>();
  auto* ui = root->AddComponent<GameUiController>();
  // Replaces the PlayPurchases::None() default and keeps only the address, so the object must
  // outlive the interface.
  ui->purchases = &purchases;
  Transform* t = root->transform();

  Button* pause = UiBuilder::IconButton("BtnPause", t, kTopLeft, {56, -56}, 80, UiIcons::Pause(), UiStyle::kText);
  pause->onClick.AddListener([menu] { menu->OnButtonPauseTouched(); });
  ui->_btnPause = pause->gameObject();
  // Takes the same place as the pause button: ApplyPlayTypeButtons shows close in a test play and
  // pause otherwise, so one replaces the other.
  Button* close = UiBuilder::IconButton("BtnCloseEditor", t, kTopLeft, {56, -56}, 80, UiIcons::Close(),
                                        UiStyle::kText);
  close->onClick.AddListener([menu] { menu->OnButtonCloseEditorTouched(); });
  ui->_editorCloseBtn = close->gameObject();

  Text* name = AddLabel(t, "LevelName", {0.5f, 1}, {0, -36}, {420, 48}, 34, UiStyle::kText, true);
  ui->levelNameText = name->gameObject();
  ui->timeLabel = AddLabel(t, "Time", {0.5f, 1}, {0, -78}, {300, 36}, 28, UiStyle::kTextDim, false);

  // Gravity timer: a dim ring, the part of the period left in cyan, the arrow of the coming fall inside.
  GameObject* gravity = UiBuilder::Rect("GravityTimer", t, kTopRight, kTopRight, {0.5f, 0.5f}, {-58, -58}, {84, 84});
  UiBuilder::AddImage(gravity, UiStyle::Circle(), UiStyle::kPanel);
  GameObject* track = UiBuilder::Stretched("Track", gravity->transform());
  UiBuilder::AddImage(track, UiIcons::Ring(), UiStyle::kTrackOff);
  GameObject* fillObj = UiBuilder::Stretched("Progress", gravity->transform());
  Image* fill = UiBuilder::AddImage(fillObj, UiIcons::Ring(), UiStyle::kAccent);
  // A radial fill lets the indicator's SetFillAmount cut the ring by angle: 1 is the full circle,
  // 0.25 a quarter.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  // Stretched to its parent with 34 taken off each side length, so in the 84 unit square the arrow
  // measures 50 by 50 and stays inside the ring.
  GameObject* arrow = UiBuilder::Rect("Arrow", gravity->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-34, -34});
  UiBuilder::AddImage(arrow, UiIcons::Arrow(), UiStyle::kText);
  ui->gravityIconContainer = gravity;
  ui->gravityTimeProgress = fill;
  ui->gravityDirectionArrow = arrow->transform();

  Button* skip = UiBuilder::IconButton("BtnSkip", t, kTopRight, {-160, -52}, 72, UiIcons::Skip(), UiStyle::kAccentWarm);
  skip->onClick.AddListener([ui] { ui->OnButtonSkipTouched(); });
  AddBadges(skip->transform(), 72);
  // The orb balance under the button: the orb, then the number right after it.
  GameObject* count = UiBuilder::Rect("Count", skip->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -4}, {92, 28});
  GameObject* orb = UiBuilder::Rect("Orb", count->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {24, 24});
  UiBuilder::AddImage(orb, UiIcons::Orb(), kOrbColor);
  // Stretched across the 92 wide box, made 30 narrower and moved 15 right, so the number runs from
  // 30 to 92 and clears the orb, which ends at 24.
  GameObject* countText = UiBuilder::Rect("Text", count->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {15, 0}, {-30, 0});
  ui->skipCountText = UiBuilder::AddText(countText, "?", 22, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  ui->skipButton = skip->gameObject();

  Button* checkpoint = UiBuilder::IconButton("BtnCheckpoint", t, kTopRight, {-256, -52}, 72, UiIcons::Flag(),
                                             UiStyle::kAccentGood);
  checkpoint->onClick.AddListener([ui] { ui->OnButtonCheckpointTouched(); });
  AddBadges(checkpoint->transform(), 72);
  ui->checkpointButton = checkpoint->gameObject();
  // Shares the place of the enabling button; ApplyCheckpointButtons shows one or the other, with
  // remove beside add.
  Button* add = UiBuilder::IconButton("BtnAddCheckpoint", t, kTopRight, {-256, -52}, 72, UiIcons::Plus(),
                                      UiStyle::kAccentGood);
  add->onClick.AddListener([ui] { ui->OnButtonAddCheckpointTouched(); });
  ui->addCheckpointButton = add->gameObject();
  Button* remove = UiBuilder::IconButton("BtnRemoveCheckpoint", t, kTopRight, {-346, -52}, 72, UiIcons::Minus(),
                                         UiStyle::kAccentBad);
  remove->onClick.AddListener([ui] { ui->OnButtonRemoveCheckpointTouched(); });
  ui->removeCheckpointButton = remove->gameObject();
  return ui;
}

Button* PanelButton(const std::string& name, Transform* row, const std::string& caption, Rgba color) {
  Button* b = UiBuilder::TextButton(name, row, {0, 0}, {170, 68}, caption, color, 26);
  return b;
}

/// The pause panel: which level is paused, resume, and the ways out.
PauseUiController* BuildPauseUi(Transform* parent, PauseMenuController* menu) {
  GameObject* root = UiBuilder::Stretched("PauseUi", parent);
  UiBuilder::AddFill(root, {0, 0, 0, 0.55f}, true);  // dims the frozen level and keeps touches off it
  auto* pu = root->AddComponent<PauseUiController>();
  GameObject* panel = UiBuilder::Centered("Panel", root->transform(), {0, 0}, {640, 440});
  UiBuilder::DressPanel(panel, {0.20f, 0.82f, 1.0f, 0.5f});
  Transform* p = panel->transform();

  GameObject* title = UiBuilder::Centered("Title", p, {0, 160}, {520, 60});
  UiBuilder::AddText(title, "PAUSED", 46, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  GameObject* count = UiBuilder::Centered("LevelCount", p, {0, 104}, {520, 40});
  pu->levelCountText = UiBuilder::AddText(count, "", 28, UiStyle::kAccent, TextAlignH::Center, TextAlignV::Middle);
  // Has the same place as the level count above and also starts empty, so text in both at once
  // would overlap.
  GameObject* id = UiBuilder::Centered("LevelId", p, {0, 104}, {520, 40});
  pu->_levelIdText = UiBuilder::AddText(id, "", 28, UiStyle::kAccent, TextAlignH::Center, TextAlignV::Middle);

  Button* resume = UiBuilder::TextButton("BtnResume", p, {0, 14}, {340, 84}, "RESUME",
                                         ConfirmDialog::ColorOf(ConfirmDialog::ButtonColor::GREEN), 34);
  resume->onClick.AddListener([menu] { menu->OnButtonResumeTouched(); });
  pu->_btnResume = resume->gameObject();

  // A row that closes up around the buttons the play type hides.
  GameObject* row = UiBuilder::Centered("Buttons", p, {0, -120}, {580, 68});
  // Three visible buttons of 170 with two gaps of 22 take 554 of the row's 580 units; all four
  // would need 746.
  auto* layout = row->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 22;
  layout->childAlignment = TextAnchor::MiddleCenter;
  Transform* r = row->transform();
  Rgba blue{0.62f, 0.82f, 1.0f, 1};
  Button* restart = PanelButton("BtnRestart", r, "RESTART", ConfirmDialog::ColorOf(ConfirmDialog::ButtonColor::YELLOW));
  Button* levels = PanelButton("BtnLevels", r, "LEVELS", blue);
  Button* home = PanelButton("BtnHome", r, "HOME", blue);
  Button* back = PanelButton("BtnBack", r, "BACK", blue);
  restart->onClick.AddListener([menu] { menu->OnButtonRestartTouched(); });
  levels->onClick.AddListener([menu] { menu->OnButtonLevelTouched(); });
  home->onClick.AddListener([menu] { menu->OnButtonHomeTouched(); });
  back->onClick.AddListener([menu] { menu->OnButtonBackTouched(); });
  pu->_btnLevels = levels->gameObject();
  pu->_btnHome = home->gameObject();
  pu->_btnBack = back->gameObject();
  root->SetActive(false);
  return pu;
}

GameObject* BuildFireworks(Transform* parent) {
  World::BuildScope scope;
  GameObject* o = GameObject::Create("Fireworks", parent);
  auto* ps = o->AddComponent<ParticleSystem>();
  // The win dialog stops game time, so the sparks run on real time.
  ps->useUnscaledTime = true;
  ps->looping = false;
  ps->duration = 1.6f;
  ps->rateOverTime = 0;
  // Pairs of time and count: 120 sparks in three salvos. With rateOverTime at 0 nothing else is
  // emitted, and the duration of 1.6 s has to stay above the last time, 1.1 s.
  ps->bursts = {{0.0f, 45}, {0.55f, 35}, {1.1f, 40}};
  ps->startLifetime = {0.8f, 1.5f};
  ps->startSpeed = {1.8f, 4.2f};
  ps->startSize = {0.08f, 0.18f};
  ps->startColor = {1.0f, 0.82f, 0.35f, 1};
  ps->startColorAlt = {1.0f, 0.45f, 0.75f, 1};
  ps->gravity = {0, -2.2f};
  ps->drag = 0.9f;
  ps->shapeRadius = 0.1f;
  ps->sizeOverLifetimeEnd = 0.3f;
  ps->colorOverLifetimeEnd = {1, 0.9f, 0.6f, 0};
  ps->setSortingLayerName("Foreground");
  ps->setSortingOrder(100);
  ps->randomSeed = 7;
  // The last salvo starts at 1.1 s and its sparks live at most 1.5 s, so they are gone by 2.6 s,
  // before the object is removed. Longer lifetimes or later bursts need a longer delay.
  Destroy(o, 3.0f);
  return o;
}

}  // namespace

GameObject* BuildPauseInterface(Transform* parent, PlayPurchases& purchases) {
  GameObject* root = UiBuilder::CanvasRoot("PauseInterface", kInterfaceSortOrder, parent);
  // Made before the two views, whose click handlers capture this pointer; it sits on their root
  // object, so it lasts as long as they do.
  auto* menu = root->AddComponent<PauseMenuController>();
  menu->gameUi = BuildGameUi(root->transform(), menu, purchases);
  menu->pauseUi = BuildPauseUi(root->transform(), menu);

  GameObject* blink = UiBuilder::Stretched("DeathFlash", root->transform());
  // Alpha 0 keeps the flash unseen at rest. Additive blending then brightens the level under it
  // instead of painting over it.
  menu->_blinkImage = UiBuilder::AddFill(blink, {1, 1, 1, 0});
  menu->_blinkImage->blend = BlendMode::Additive;

  // Bottom centre, clear of the interface buttons (which the pan hides anyway).
  GameObject* hint = UiBuilder::Rect("SkipHint", root->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 28}, {520, 44});
  UiBuilder::AddText(hint, "Tap to skip", 28, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle, false);
  hint->SetActive(false);
  menu->_skipHint = hint;

  GameObject* black = UiBuilder::Stretched("BlackCover", root->transform());
  UiBuilder::AddFill(black, {0, 0, 0, 1}, true);
  black->SetActive(false);
  menu->_blackBg = black;
  return root;
}

void InstallLevelInterface(PlayPurchases& purchases) {
  // The lambda refers to the caller's object, not to a copy, and each interface built later keeps
  // its address. The purchases object must therefore live as long as the template can be used and
  // any interface made from it exists.
  Templates::Register("Play/PauseInterface",
                      [&purchases](Transform* parent) { return BuildPauseInterface(parent, purchases); });
  Templates::Register(WinLevelDialog::kTemplatePath, &WinLevelDialog::BuildTemplate);
  Templates::Register(WinLevelDialog::kFireworksTemplate, &BuildFireworks);
  // Guards the scene extension against repeated installs. A second one would create another
  // LevelDialogPause per scene, and the level would hear of each dialog event twice.
  static bool extended = false;
  if (!extended) {
    extended = true;
    AddLevelSceneExtension([] { GameObject::Create("LevelDialogPause")->AddComponent<LevelDialogPause>(); });
  }
}

}  // namespace umb
