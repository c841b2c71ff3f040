// The browser scene's objects and the templates of its rows and dialogs.
#include "core/game_config.h"
#include "online/online_level_info_dialog.h"
#include "online/online_level_item_view.h"
#include "online/online_level_menu.h"
#include "online/level_board_dialog.h"
#include "online/rate_diff_dialog.h"
#include "online/report_level_dialog.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/animated_dot_text.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

void OnlineLevelMenu::Register() {
  Templates::Register(OnlineLevelItemView::kTemplatePath, &OnlineLevelItemView::BuildTemplate);
  Templates::Register(OnlineLevelInfoDialog::kTemplatePath, &OnlineLevelInfoDialog::BuildTemplate);
  Templates::Register(RateDiffDialog::kTemplatePath, &RateDiffDialog::BuildTemplate);
  Templates::Register(LevelBoardDialog::kTemplatePath, &LevelBoardDialog::BuildTemplate);
  Templates::Register(ReportLevelDialog::kTemplatePath, &ReportLevelDialog::BuildTemplate);
  Scenes::Register(std::string(GameConfig::SCENE_ONLINE_LEVEL_LIST), &OnlineLevelMenu::BuildScene);
}

void OnlineLevelMenu::BuildScene() {
  GameObject* root = UiBuilder::CanvasRoot("OnlineLevelCanvas", 0);
  auto* canvas = root->GetComponent<Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;  // the height is kept; the width follows the screen
  Transform* t = root->transform();
  UiBuilder::AddFill(UiBuilder::Stretched("Background", t), {0.01f, 0.015f, 0.035f, 1});
  GameObject* haze = UiBuilder::Rect("Haze", t, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  UiBuilder::AddFill(haze, {0.2f, 0.82f, 1.0f, 0.05f});

  auto* menu = GameObject::Create("OnlineLevelMenu")->AddComponent<OnlineLevelMenu>();

  // Left of the search field, so a 4:3 screen keeps both whole.
  GameObject* title = UiBuilder::Rect("Title", t, {0, 1}, {0, 1}, {0, 1}, {112, -20}, {470, 60});
  menu->_title = UiBuilder::AddText(title, "", 38, UiStyle::kText, TextAlignH::Left, TextAlignV::Middle, true);
  menu->_title->wrap = false;

  Button* back = UiBuilder::IconButton("ButtonBack", t, {0, 1}, {20, -16}, 68, UiIcons::Back(), UiStyle::kText);
  back->onClick.AddListener([menu] { menu->OnButtonBackTouched(); });

  // Search: a field and its button, top right.
  TextField* field = UiFactory::CreateTextField(t, "Name or ID", {250, 54}, "SearchField");
  auto* frt = field->GetComponent<RectTransform>();
  frt->anchorMin = frt->anchorMax = {1, 1};
  frt->pivot = {1, 0.5f};
  frt->anchoredPosition = {-112, -50};
  field->characterLimit = 64;
  menu->_searchField = field;
  Button* find = UiBuilder::TextButton("ButtonSearch", t, {0, 0}, {84, 54}, "FIND", UiStyle::kAccent, 22);
  auto* brt = find->GetComponent<RectTransform>();
  brt->anchorMin = brt->anchorMax = {1, 1};
  brt->pivot = {1, 0.5f};
  brt->anchoredPosition = {-20, -50};
  find->onClick.AddListener([menu, field] { menu->Search(field->text()); });
  field->onEndEdit.AddListener([menu](const std::string& text) { menu->Search(text); });

  ListView* list = UiFactory::CreateListView(t, {1000, 560}, "LevelList");
  list->itemHeight = OnlineLevelItemView::kRowHeight - 10;
  list->spacing = 10;
  list->padding = 8;
  menu->_list = list;
  ScrollRect* scroll = list->scrollRect();
  auto* srt = scroll->GetComponent<RectTransform>();
  srt->anchorMin = {0, 0};
  srt->anchorMax = {1, 1};
  srt->pivot = {0.5f, 0.5f};
  srt->anchoredPosition = {0, -47};
  srt->sizeDelta = {-48, -118};
  // The list keeps its rim; the rows on it are rims too, over the screen's own background, so no large panel
  // is blended in every frame (the clear image still takes the drags).
  if (auto* bg = scroll->GetComponent<Image>()) bg->color.a = 0;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 60;
  menu->_scroll = scroll;
  menu->_contentView = scroll->content->transform();

  // The row template stays outside the list, hidden; rows are made from the registered template.
  menu->_itemTemplate = Templates::Instantiate(OnlineLevelItemView::kTemplatePath, t);

  GameObject* loading = UiBuilder::Centered("Loading", t, {0, -40}, {400, 60});
  UiBuilder::AddText(loading, "Loading", 30, UiStyle::kTextDim, TextAlignH::Center, TextAlignV::Middle, true);
  loading->AddComponent<AnimatedDotText>()->SetText("Loading");
  menu->_loadingObject = loading;

  GameObject* empty = UiBuilder::Centered("EmptyList", t, {0, -40}, {880, 100});
  menu->_emptyText = UiBuilder::AddText(empty, kEmptyList, 28, UiStyle::kTextDim, TextAlignH::Center,
                                        TextAlignV::Middle);
  empty->SetActive(false);
}

}  // namespace umb
