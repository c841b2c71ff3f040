/*
 * Builds the editor hub and the list of the user's own levels from code, without a layout file.
 * Each builder makes a canvas with a backdrop, creates the scene's controller component and then
 * lays out widgets whose click listeners call that controller. The builders are registered under
 * their scene names and do nothing until a scene is built.
 */
#include "editor/screens/levels_scenes.h"

#include <string>

#include "core/game_config.h"
#include "editor/core/editor_look.h"
#include "editor/levels/editor_function_scene.h"
#include "editor/levels/editor_online.h"
#include "editor/levels/my_levels_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

namespace {

// Both screens share this text colour for their titles and differ in the glow colour, gold for the
// hub and cyan for the list.
constexpr Rgba kTitleCore{0.92f, 0.98f, 1.0f, 1};

// The controller is created before the buttons, since their listeners capture its raw pointer. It
// sits on a game object of its own, apart from the canvas, so both must live as long as the
// buttons can be touched.
void BuildHub() {
  GameObject* canvas = EditorLook::Canvas("EditorFunctionsCanvas");
  EditorLook::Backdrop(canvas, EditorLook::kGold, EditorLook::kCyan);
  Transform* root = canvas->transform();
  auto* hub = GameObject::Create("EditorFunctionScene")->AddComponent<EditorFunctionScene>();
  EditorLook::GlowText(root, "Title", "LEVEL EDITOR", 76, {0, 230}, {900, 110}, kTitleCore, EditorLook::kGold);
  GameObject* tag = UiBuilder::Centered("Tagline", root, {0, 160}, {800, 34});
  UiBuilder::AddText(tag, "build your own levels, test them, win them", 22, UiStyle::kTextDim, TextAlignH::Center,
                     TextAlignV::Middle);
  GameObject* panel = UiBuilder::Centered("Buttons", root, {0, -40}, {520, 300});
  Button* mine = EditorLook::GlassButton(panel->transform(), "MyLevelsButton", "MY LEVELS", {0, 60}, {380, 88},
                                         EditorLook::kGold, &UiIcons::Grid(), 34);
  mine->onClick.AddListener([hub] { hub->OnButtonCreateTouched(); });
  // The installed online part adds its own buttons to the same panel and gets the hub as their
  // target. A change to the panel's size or to the place of MY LEVELS has to leave room for them.
  EditorOnline::Installed().BuildHubButtons(panel->transform(), hub);
  Button* feedback = EditorLook::GlassButton(root, "FeedbackButton", "FEEDBACK", {0, -290}, {260, 64},
                                             EditorLook::kViolet, nullptr, 26);
  feedback->onClick.AddListener([hub] { hub->OnButtonFeedbackTouched(); });
  Button* back = EditorLook::BackButton(root);
  back->onClick.AddListener([hub] { hub->OnButtonBackTouched(); });
}

// Lays out the list screen and hands the controller the two objects it works with: the scroll
// content that takes the level rows and the panel for an empty list. A row put under the content
// is placed by the layout group, so it needs no position of its own.
void BuildLevelList() {
  GameObject* canvas = EditorLook::Canvas("MyLevelsCanvas");
  EditorLook::Backdrop(canvas, EditorLook::kCyan, EditorLook::kGold);
  Transform* root = canvas->transform();
  auto* list = GameObject::Create("MyLevelsController")->AddComponent<MyLevelsController>();
  EditorLook::GlowText(root, "Title", "MY LEVELS", 64, {0, 286}, {800, 92}, kTitleCore, EditorLook::kCyan);

  ScrollRect* scroll = UiFactory::CreateScrollView(root, {760, 440}, "LevelScroll");
  scroll->GetComponent<RectTransform>()->anchoredPosition = {0, -4};
  auto* layout = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10;
  layout->padding = {20, 20, 8, 8};
  layout->childAlignment = TextAnchor::UpperCenter;
  // The fitter takes the content's height from the layout group, so the scroll range grows and
  // shrinks with the rows. Without it the content would keep a fixed height however many levels
  // there are.
  scroll->content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  list->_contentView = scroll->content->transform();

  GameObject* empty = UiBuilder::Centered("EmptyLevels", root, {0, 20}, {640, 160});
  UiBuilder::DressPanel(empty, {0.2f, 0.82f, 1.0f, 0.3f});
  GameObject* emptyText = UiBuilder::Stretched("Text", empty->transform());
  UiBuilder::AddText(emptyText, "No levels yet.\nPress CREATE to make your first one.", 26, UiStyle::kTextDim,
                     TextAlignH::Center, TextAlignV::Middle);
  // The panel starts hidden, so the hint does not show up before the controller has had a chance
  // to look at the list.
  empty->SetActive(false);
  list->_emptyLevelObject = empty;

  Button* create = EditorLook::GlassButton(root, "CreateButton", "CREATE", {0, -290}, {300, 76}, EditorLook::kGreen,
                                           &UiIcons::Plus(), 32);
  create->onClick.AddListener([list] { list->OnButtonCreate(); });
  Button* back = EditorLook::BackButton(root);
  back->onClick.AddListener([list] { list->OnButtonBackTouched(); });
}

}  // namespace

// Stores the two builders under the names that GameConfig defines; this has to happen before
// either scene is opened by name.
void RegisterLevelListScenes() {
  Scenes::Register(std::string(GameConfig::SCENE_EDITOR_FUNCTIONS), BuildHub);
  Scenes::Register(std::string(GameConfig::SCENE_EDIT_LEVEL_LIST), BuildLevelList);
}

}  // namespace umb
