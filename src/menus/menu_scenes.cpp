/*
 * Builds the menu screens in code and registers a builder for each under its scene name. A builder
 * makes the canvas and backdrop, then an object with the screen's controller, then the widgets,
 * whose clicks call that controller. Widgets that change later are stored in the controller's
 * fields, and those that depend on state start hidden or empty until the controller fills them in.
 * RegisterMenuScenes has to run before one of these scenes is loaded, and the purchases object
 * given to it must outlive the registration, as it is kept by reference.
 */
#include "menus/menu_scenes.h"

#include <string>

#include "core/game_config.h"
#include "core/placeholder_scenes.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "play/ui/play_purchases.h"
#include "services/cloud/user_cloud_helper.h"
#include "services/game_center/game_center_helper.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"
#include "menus/area_select_controller.h"
#include "menus/ending_menu_controller.h"
#include "menus/info_menu_controller.h"
#include "menus/initial_selection.h"
#include "menus/level_button.h"
#include "menus/level_button_group.h"
#include "menus/level_select_controller.h"
#include "menus/menu_controller.h"
#include "menus/menu_icons.h"
#include "menus/menu_look.h"
#include "menus/menu_runner.h"
#include "menus/page_toggle.h"
#include "menus/page_view_controller.h"
#include "menus/stats_menu_controller.h"

namespace umb {

namespace {

constexpr Rgba kTitleCore{0.92f, 0.98f, 1.0f, 1};
constexpr Rgba kDimAccent{0.45f, 0.52f, 0.64f, 1};

void FocusOn(GameObject* controller, Component* target) {
  // The selection component sits on the controller's object and points at the element that should
  // have the keyboard focus when the screen opens.
  controller->AddComponent<InitialSelection>()->target = target->gameObject();
}

template <typename F>
void OnClick(Button* b, F f) {
  // The listeners in this code capture plain controller pointers. That holds because a button and
  // its controller are created by the same builder; a listener that can outlive the scene needs a
  // Ref, as the dialogs use.
  b->onClick.AddListener(f);
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, Vec2 pos, Vec2 box,
            Rgba color, TextAlignH h = TextAlignH::Center, bool bold = false) {
  // The position is measured from the parent's centre with y pointing up, so moving a panel moves
  // its labels along with it.
  GameObject* o = UiBuilder::Centered(name, parent, pos, box);
  Text* t = UiBuilder::AddText(o, text, size, color, h, TextAlignV::Middle, bold);
  return t;
}

// --- Main menu -------------------------------------------------------------------------------------------

void BuildMainMenu(PlayPurchases& purchases) {
  GameObject* canvas = MenuLook::Canvas("MenuCanvas");
  MenuLook::Backdrop(canvas, MenuLook::kCyan, MenuLook::kViolet);
  Transform* root = canvas->transform();
  auto* menu = GameObject::Create("MenuController")->AddComponent<MenuController>();
  // Replaces the default, PlayPurchases::None(), before the shop button can be pressed.
  menu->purchases = &purchases;

  // Child 0 is the backdrop, which puts itself first on the canvas, so this has to follow the
  // Backdrop call. As a later child of it the runner is drawn over the motes but behind the title
  // and buttons.
  GameObject* runner = UiBuilder::Stretched("Runner", canvas->transform()->GetChild(0));
  runner->AddComponent<MenuRunner>();
  Text* title = MenuLook::GlowText(root, "Title", "UMBRAFEN", 136, {0, 178}, {1100, 180}, kTitleCore, MenuLook::kCyan);
  // The title keeps clear of the corner buttons on narrow screens.
  if (auto* rt = title->transform()->parent()->gameObject()->GetComponent<RectTransform>()) {
    // GlowText returns the core, so its parent is the holder with the whole title. Spanning the
    // canvas less 240 leaves 120 free on each side: the title gets 1040 units at 16:9 and 720 at
    // 4:3, in place of the fixed 1100.
    rt->anchorMin.x = 0;
    rt->anchorMax.x = 1;
    rt->sizeDelta.x = -240;
  }
  Label(root, "Tagline", "hold to run  \xC2\xB7  let go to stop  \xC2\xB7  find the light", 22, {0, 82}, {800, 34},
        UiStyle::kTextDim);

  Button* play = MenuLook::GlassButton(root, "PlayButton", "PLAY", {0, -22}, {340, 88}, MenuLook::kCyan,
                                       &UiIcons::Play(), 40);
  OnClick(play, [menu] { menu->startNewGame(); });
  // PLAY takes the focus, so Enter starts the game straight away.
  FocusOn(menu->gameObject(), play);
  // STATS and ABOUT are 248 wide and centred 132 to either side, which leaves a gap of 16 between
  // them; the whole row is 512 wide.
  Button* stats = MenuLook::GlassButton(root, "StatsButton", "STATS", {-132, -130}, {248, 66}, MenuLook::kViolet,
                                        &MenuIcons::Chart(), 28);
  OnClick(stats, [menu] { menu->showStatsScene(); });
  Button* about = MenuLook::GlassButton(root, "AboutButton", "ABOUT", {132, -130}, {248, 66}, MenuLook::kViolet,
                                        &MenuIcons::Info(), 28);
  OnClick(about, [menu] { menu->showAbout(); });

  // The editor: locked until the first levels are done (its notice says how many). Once open it leads to
  // the editor hub, so it is only placed when that scene is real.
  Button* locked = MenuLook::GlassButton(root, "EditorLocked", "EDITOR", {0, -222}, {248, 62}, kDimAccent,
                                         &UiIcons::Lock(), 26);
  // The locked button calls the same method as the open one; the method asks for the unlock state
  // at the press and shows the notice or opens the editor.
  OnClick(locked, [menu] { menu->OnButtonCreateLevel(); });
  menu->_levelEditorLocked = locked->gameObject();
  if (!IsPlaceholderScene(std::string(GameConfig::SCENE_EDITOR_FUNCTIONS))) {
    // Takes exactly the place of the locked button, since UpdateEditorButton shows one of the two.
    // When this block is skipped, the editor and badge fields stay empty and SetShown passes over
    // them.
    Button* editor = MenuLook::GlassButton(root, "EditorButton", "EDITOR", {0, -222}, {248, 62}, MenuLook::kGold,
                                           &MenuIcons::Pencil(), 26);
    OnClick(editor, [menu] { menu->OnButtonCreateLevel(); });
    // Hangs on the editor button's upper right corner. As its child it disappears with the button,
    // so hiding the button alone is enough.
    GameObject* badge = UiBuilder::Rect("Badge", editor->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-6, -4}, {58, 26});
    UiStyle::MakeRounded(badge->AddComponent<Image>(), MenuLook::kGold);
    GameObject* badgeText = UiBuilder::Stretched("Text", badge->transform());
    UiBuilder::AddText(badgeText, "NEW", 16, {0.08f, 0.06f, 0.02f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
    menu->_btnLevelEditorNew = editor->gameObject();
    menu->_badgeLevelEditor = badge;
    // Hidden until UpdateEditorButton, called from the controller's Start, has read the unlock
    // state.
    editor->gameObject()->SetActive(false);
  }

  // Both sound buttons share one spot and updateSoundButtonMenu shows one of them. Each icon shows
  // the present state while its press changes it, so the "on" button calls turnOffSound and the
  // "off" button turnOnSound.
  Button* soundOn = MenuLook::RoundButton(root, "SoundOn", {0, 0}, {64, 62}, 80, MenuIcons::SoundOn(), UiStyle::kText);
  OnClick(soundOn, [menu] { menu->turnOffSound(); });
  Button* soundOff = MenuLook::RoundButton(root, "SoundOff", {0, 0}, {64, 62}, 80, MenuIcons::SoundOff(), kDimAccent);
  OnClick(soundOff, [menu] { menu->turnOnSound(); });
  menu->turnOnSoundButton = soundOn->gameObject();
  menu->turnOffSoundButton = soundOff->gameObject();

  if (purchases.CanBuy()) {
    // Left out altogether when nothing can be bought. It stands alone in the lower right corner,
    // so its absence leaves no hole in the row on the left.
    Button* shop = MenuLook::RoundButton(root, "ShopButton", {1, 0}, {-64, 62}, 80, UiIcons::Orb(), MenuLook::kCyan);
    OnClick(shop, [menu] { menu->doShowShop(); });
  }
  // The lower left row has its centres at 64, 166 and 268; with buttons of 80 that leaves gaps of
  // 22.
  Button* rate = MenuLook::RoundButton(root, "RateButton", {0, 0}, {166, 62}, 80, UiIcons::Star(), MenuLook::kGold);
  OnClick(rate, [menu] { menu->rateTouched(); });
  Button* cloud = MenuLook::RoundButton(root, "CloudButton", {0, 0}, {268, 62}, 80, MenuIcons::Cloud(), MenuLook::kCyan);
  OnClick(cloud, [menu] { menu->showSaveLoadDialog(); });
  // In the free top-left corner (clear of the title and of the 4:3 button rows) while the last cloud load can be
  // taken back.
  Button* undo = MenuLook::GlassButton(root, "CloudUndoButton", UserCloudHelper::kUndoOffer, {0, 0}, {290, 54},
                                       MenuLook::kGold, &MenuIcons::Undo(), 22);
  // GlassButton anchors to the parent's centre, so the button is moved to the top left corner
  // afterwards. Centred at 175 with a width of 290, it runs from 30 to 320 units from the left
  // edge.
  auto* urt = UiBuilder::RT(undo->gameObject());
  urt->anchorMin = urt->anchorMax = {0, 1};
  urt->anchoredPosition = {175, -58};
  OnClick(undo, [menu] { menu->OnButtonUndoCloudLoad(); });
  menu->_btnCloudUndo = undo->gameObject();
  // Start calls UpdateCloudUndoOffer, which shows it again if a cloud load can be undone.
  undo->gameObject()->SetActive(false);
  Button* quit = MenuLook::RoundButton(root, "QuitButton", {1, 1}, {-60, -58}, 72, MenuIcons::Power(), kDimAccent);
  OnClick(quit, [menu] { menu->showExitConfirm(); });
}

// --- Level select ----------------------------------------------------------------------------------------

void BuildLevelSelect() {
  GameObject* canvas = MenuLook::Canvas("LevelSelectCanvas");
  GlowField* motes = MenuLook::Backdrop(canvas, MenuLook::kCyan, MenuLook::kViolet);
  Transform* root = canvas->transform();
  auto* select = GameObject::Create("LevelSelectController")->AddComponent<LevelSelectController>();
  // Gives the controller access to the motes' two colours, so the backdrop can follow the area
  // being shown.
  select->_backdrop = motes;

  PageView* pager = UiFactory::CreatePageView(root, {0, 500});
  // Anchored across the whole width at mid height: the 0 in the size adds nothing to the width, so
  // the pager is as wide as the screen and 500 high.
  auto* prt = pager->GetComponent<RectTransform>();
  prt->anchorMin = {0, 0.5f};
  prt->anchorMax = {1, 0.5f};
  prt->anchoredPosition = {0, -14};
  pager->gameObject()->setName("Pager");
  select->_pageView = pager;
  // Only the empty container is handed over here; this builder creates no level pages itself.
  select->_pageContent = pager->content->transform();

  // Starts empty, and the field holds the core. Code that sets the title must call
  // MenuLook::SyncGlow too, or the halo stays blank behind the words.
  select->_titleText = MenuLook::GlowText(root, "AreaTitle", "", 64, {0, 292}, {760, 92}, kTitleCore, MenuLook::kCyan);

  GameObject* dots = UiBuilder::Centered("Pagination", root, {0, -306}, {320, 44});
  auto* row = dots->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 6;
  row->childAlignment = TextAnchor::MiddleCenter;
  dots->AddComponent<ToggleGroup>();
  // The row is empty as well; layout and toggle group are ready for the page dots to be added
  // under it.
  select->_pagination = dots->transform();

  // Over a closed area: what it is and how to open it. The panel lets touches through so the pager
  // still turns under it; only its button takes them.
  GameObject* overlay = UiBuilder::Centered("LockContainer", root, {0, -14}, {600, 270});
  // Placed at the same height as the pager, so the notice lies over the middle of the page.
  MenuLook::Panel(overlay, {1.0f, 0.78f, 0.32f, 0.5f})->raycastTarget = false;
  GameObject* bigLock = UiBuilder::Centered("Lock", overlay->transform(), {0, 78}, {76, 76});
  UiBuilder::AddImage(bigLock, UiIcons::Lock(), MenuLook::kGold);
  Label(overlay->transform(), "Caption", "AREA LOCKED", 34, {0, 8}, {540, 44}, UiStyle::kText, TextAlignH::Center,
        true);
  // The hint is created blank because its words depend on the area in question; the controller
  // keeps the label.
  select->_lockHint = Label(overlay->transform(), "Hint", "", 20, {0, -34}, {540, 30}, UiStyle::kTextDim);
  Button* unlock = MenuLook::GlassButton(overlay->transform(), "UnlockButton", "UNLOCK", {0, -88}, {260, 62},
                                         MenuLook::kGold, &UiIcons::Play(), 28);
  OnClick(unlock, [select] { select->DoUnlockArea(); });
  select->_lockContainer = overlay;
  // Hidden from the start, so an open area never shows the lock notice for a moment before the
  // controller has decided.
  overlay->SetActive(false);

  Button* back = MenuLook::BackButton(root);
  OnClick(back, [select] { select->OnButtonBackTouched(); });
  back->navigable = false;  // arrows stay on the grid and turn the pages; Escape goes back
}

// --- Statistics ------------------------------------------------------------------------------------------

void BuildStats() {
  GameObject* canvas = MenuLook::Canvas("StatsCanvas");
  MenuLook::Backdrop(canvas, MenuLook::kViolet, MenuLook::kCyan);
  Transform* root = canvas->transform();
  auto* stats = GameObject::Create("StatsMenuController")->AddComponent<StatsMenuController>();
  MenuLook::GlowText(root, "Title", "STATISTICS", 72, {0, 278}, {800, 100}, kTitleCore, MenuLook::kViolet);

  GameObject* panel = UiBuilder::Centered("Panel", root, {0, -30}, {660, 430});
  MenuLook::Panel(panel, {0.62f, 0.48f, 1.0f, 0.45f});
  const char* names[] = {"Levels completed", "Play time", "Time per level", "Attempts", "Attempts per level",
                         "Score"};
  // Runs parallel to names: entry i is the controller field that receives the value label of row
  // i. A new row needs an entry in both lists in the same position, a larger loop limit and room
  // in the panel.
  Text** targets[] = {&stats->levelLabel,   &stats->playTimeLabel,        &stats->timePerLevelLabel,
                      &stats->attemptLabel, &stats->attemptPerLevelLabel, &stats->scoreLabel};
  for (int i = 0; i < 6; ++i) {
    // Six rows 66 apart run from 165 down to -165, centred in the panel of 430.
    float y = 165 - i * 66.0f;
    Label(panel->transform(), std::string("Name") + std::to_string(i), names[i], 26, {-110, y}, {380, 50},
          UiStyle::kTextDim, TextAlignH::Left);
    *targets[i] = Label(panel->transform(), std::string("Value") + std::to_string(i), "0", 32, {160, y}, {260, 50},
                        i == 5 ? MenuLook::kGold : UiStyle::kText, TextAlignH::Right, true);
    // A thin line half a step below each row, so midway to the next; the last row, the score, gets
    // none.
    if (i < 5) {
      GameObject* line = UiBuilder::Centered("Line", panel->transform(), {0, y - 33}, {600, 1});
      UiBuilder::AddFill(line, {0.62f, 0.82f, 1.0f, 0.12f});
    }
  }
  // The platform's screens need its game services; without them (the embedded server) there is nothing to open.
  if (GameCenterHelper::Services()) {
    // The panel's lower edge is at -245 and these buttons reach up to -269, so the two stay 24
    // units apart.
    Button* board = MenuLook::GlassButton(root, "LeaderboardButton", "LEADERBOARD", {-170, -300}, {310, 62},
                                          MenuLook::kGold, &MenuIcons::Trophy(), 24);
    OnClick(board, [stats] { stats->showLeaderboard(); });
    Button* medals = MenuLook::GlassButton(root, "AchievementButton", "ACHIEVEMENTS", {170, -300}, {310, 62},
                                           MenuLook::kGold, &MenuIcons::Medal(), 24);
    OnClick(medals, [stats] { stats->showAchievement(); });
  }
  Button* back = MenuLook::BackButton(root);
  OnClick(back, [stats] { stats->home(); });
  // BACK gets the focus because it is the one button here that exists with or without game
  // services.
  FocusOn(stats->gameObject(), back);
}

// --- About -----------------------------------------------------------------------------------------------

void BuildInfo() {
  GameObject* canvas = MenuLook::Canvas("InfoCanvas");
  MenuLook::Backdrop(canvas, MenuLook::kCyan, MenuLook::kGreen);
  Transform* root = canvas->transform();
  auto* info = GameObject::Create("InfoMenuController")->AddComponent<InfoMenuController>();
  MenuLook::GlowText(root, "Title", "UMBRAFEN", 84, {0, 272}, {800, 110}, kTitleCore, MenuLook::kCyan);

  GameObject* panel = UiBuilder::Centered("Panel", root, {0, -34}, {720, 440});
  // The accent is the screen's cyan at a lower alpha, which keeps the panel's glow weaker than the
  // title's.
  MenuLook::Panel(panel, {0.2f, 0.82f, 1.0f, 0.4f});
  Label(panel->transform(), "HowTitle", "HOW TO PLAY", 28, {0, 170}, {640, 40}, MenuLook::kCyan, TextAlignH::Center,
        true);
  Text* how = Label(panel->transform(), "How",
                    "Hold anywhere to run. Let go to stop.\n"
                    "A wall turns you around.\n"
                    "Arrows and gravity buttons flip the world.\n"
                    "Reach the portal to clear the level.",
                    24, {0, 58}, {640, 160}, UiStyle::kText);
  how->lineSpacing = 1.2f;
  // The counts and the rule for DOOR are fixed text here, while the area screen reads its cards
  // from GameConfig::AREA_LIST. When areas or levels change, these lines have to be edited by
  // hand.
  Label(panel->transform(), "AreasTitle", "ONE HUNDRED LEVELS, SIX AREAS", 22, {0, -62}, {640, 34}, MenuLook::kGold,
        TextAlignH::Center, true);
  Label(panel->transform(), "Areas", "Each area opens when the one before it is done; DOOR at level 16.", 20, {0, -98}, {640, 30},
        UiStyle::kTextDim);
  Label(panel->transform(), "Keys", "Keyboard: arrows and Enter in menus, Space to run, Esc to go back.", 18,
        {0, -150}, {660, 28}, UiStyle::kTextDim);
  Label(panel->transform(), "Credits", "Made with care by the Umbrafen team", 18, {0, -186}, {660, 28},
        UiStyle::kTextDim);
  Button* back = MenuLook::BackButton(root);
  OnClick(back, [info] { info->home(); });
  FocusOn(info->gameObject(), back);
}

// --- Ending ----------------------------------------------------------------------------------------------

void BuildEnding() {
  GameObject* canvas = MenuLook::Canvas("EndingCanvas");
  MenuLook::Backdrop(canvas, MenuLook::kGold, MenuLook::kViolet);
  Transform* root = canvas->transform();
  auto* ending = GameObject::Create("EndingMenuController")->AddComponent<EndingMenuController>();
  MenuLook::GlowText(root, "Title", "THANK YOU", 120, {0, 170}, {1000, 160}, {1, 0.97f, 0.9f, 1}, MenuLook::kGold);
  Label(root, "Subtitle", "FOR PLAYING UMBRAFEN", 34, {0, 66}, {800, 50}, MenuLook::kGold, TextAlignH::Center, true);
  Label(root, "Line", "Every level is behind you. The dark is a little brighter now.", 24, {0, 4}, {900, 40},
        UiStyle::kTextDim);
  // The total is read once, while the scene is being built, and formatted by the same helper that
  // belongs to the statistics screen. The label is not stored, so it does not change while the
  // screen is open.
  Label(root, "Time", "Total play time  " + StatsMenuController::FormatHms(UserDefault::getTotalGameTime()), 24,
        {0, -52}, {700, 40}, UiStyle::kText);
  Button* menu = MenuLook::GlassButton(root, "MenuButton", "MENU", {0, -170}, {300, 80}, MenuLook::kGold,
                                       &UiIcons::Home(), 34);
  OnClick(menu, [ending] { ending->backToMenu(); });
  FocusOn(ending->gameObject(), menu);
}

// --- Area select -----------------------------------------------------------------------------------------

void BuildAreaSelect() {
  GameObject* canvas = MenuLook::Canvas("AreaSelectCanvas");
  MenuLook::Backdrop(canvas, MenuLook::kCyan, MenuLook::kViolet);
  Transform* root = canvas->transform();
  auto* areas = GameObject::Create("AreaSelectController")->AddComponent<AreaSelectController>();
  MenuLook::GlowText(root, "Title", "AREAS", 72, {0, 278}, {700, 100}, kTitleCore, MenuLook::kCyan);

  // Spans the full width at a height of 440, enough for cards of 380 with some room to be scaled
  // up.
  GameObject* view = UiBuilder::Rect("AreaView", root, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -30}, {0, 440});
  UiBuilder::AddFill(view, {0, 0, 0, 0}, true);  // drags land anywhere on the row
  GameObject* center = UiBuilder::Centered("Center", view->transform(), {0, 0}, {2, 2});
  // The size hardly matters: the panel is the origin for the cards, which are placed from its
  // centre and reach far beyond its edges.
  GameObject* panel = UiBuilder::Centered("Panel", view->transform(), {0, 0}, {10, 10});
  // The controller sits on the view, so drags anywhere on the row move the panel.
  auto* pager = view->AddComponent<PageViewController>();
  // The controller is given transforms and not copies of positions, so it can read and move the
  // live objects.
  pager->center = UiBuilder::RT(center);
  pager->panel = UiBuilder::RT(panel);
  pager->centerScale = 1.08f;
  pager->minScale = 0.78f;
  pager->scaleSpeed = 0.0009f;
  for (const auto& area : GameConfig::AREA_LIST) {
    // Steps of 340 with cards 300 wide leave 40 between neighbours; the area with Index 2 sits at
    // x = 680.
    float x = area.Index * 340.0f;
    GameObject* card = UiBuilder::Centered(std::string("Area") + std::to_string(area.Index), panel->transform(), {x, 0},
                                           {300, 380});
    // The lock state and the progress below are read once per build, so the cards show what was
    // saved when the scene opened.
    bool open = UserDefault::isAreaUnlocked(area.Index);
    // The card's fill must not take touches, otherwise a drag starting on a card would not reach
    // the view behind it.
    MenuLook::Panel(card, open ? Rgba{0.2f, 0.82f, 1.0f, 0.5f} : Rgba{0.45f, 0.5f, 0.6f, 0.25f})->raycastTarget =
        false;
    int done = 0;
    // Area bounds count levels from 0 while getTimeByLevel counts from 1, hence the + 1. A level
    // is done once it has a time above zero, and the comparison adds 1 for each of them.
    for (int level = area.FromLevel; level <= area.ToLevel; ++level) done += UserDefault::getTimeByLevel(level + 1) > 0;
    // Both bounds belong to the area, so one is added: FromLevel 0 and ToLevel 15 make 16 levels,
    // shown as "Levels 1-16".
    int count = area.ToLevel - area.FromLevel + 1;
    Label(card->transform(), "Number", std::to_string(area.Index + 1), 80, {0, 100}, {260, 100},
          open ? MenuLook::kCyan : kDimAccent, TextAlignH::Center, true);
    Label(card->transform(), "Name", std::string(area.Title), 34, {0, 10}, {270, 50}, UiStyle::kText,
          TextAlignH::Center, true);
    Label(card->transform(), "Levels",
          "Levels " + std::to_string(area.FromLevel + 1) + "-" + std::to_string(area.ToLevel + 1), 22, {0, -40},
          {260, 32}, UiStyle::kTextDim);
    if (open) {
      // The count turns green when every level of the area is done.
      Label(card->transform(), "Done", std::to_string(done) + " / " + std::to_string(count) + " done", 24, {0, -110},
            {260, 36}, done == count ? MenuLook::kGreen : UiStyle::kText);
    } else {
      // A closed area shows a lock in the place of the progress count, at the same offset.
      GameObject* lock = UiBuilder::Centered("Lock", card->transform(), {0, -110}, {56, 56});
      UiBuilder::AddImage(lock, UiIcons::Lock(), kDimAccent);
    }
    // Added in the order of AREA_LIST, whereas the position comes from Index. The two agree only
    // as long as the list is sorted by Index.
    pager->buttons.push_back(UiBuilder::RT(card));
  }
  Button* back = MenuLook::BackButton(root);
  OnClick(back, [areas] { areas->OnBackButtonTouched(); });
  // The cards are plain panels without a Button, so BACK is the element that can take the keyboard
  // focus.
  FocusOn(areas->gameObject(), back);
}

}  // namespace

void RegisterMenuScenes(PlayPurchases& purchases) {
  // Templates are registered by path ahead of the scenes, so they are available by the time a
  // scene that needs them is built.
  Templates::Register(LevelButton::kTemplatePath, &LevelButton::BuildTemplate);
  Templates::Register(LevelButtonGroup::kTemplatePath, &LevelButtonGroup::BuildTemplate);
  Templates::Register(PageToggle::kTemplatePath, &PageToggle::BuildTemplate);
  // The main menu is the one builder with a parameter, hence the lambda. It runs when the scene is
  // built, not here, and uses the caller's own purchases object at that time.
  Scenes::Register(std::string(GameConfig::SCENE_MAIN_MENU), [&purchases] { BuildMainMenu(purchases); });
  Scenes::Register(std::string(GameConfig::SCENE_LEVEL_SELECT), BuildLevelSelect);
  Scenes::Register(std::string(GameConfig::SCENE_STATS), BuildStats);
  Scenes::Register(std::string(GameConfig::SCENE_INFO), BuildInfo);
  Scenes::Register(std::string(GameConfig::SCENE_GAME_END), BuildEnding);
  Scenes::Register(std::string(kSceneAreaSelect), BuildAreaSelect);
}

}  // namespace umb
