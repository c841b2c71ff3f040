#include "platform/ui/gallery_ui.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/image.h"
#include "platform/ui/linear_layout_group.h"
#include "platform/ui/list_view.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/switch.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"

namespace umb {

namespace {
RectTransform* Place(Component* c, Vec2 topLeft, Vec2 anchor = {0, 1}) {
  auto* rt = c->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = {0, 1};
  rt->anchoredPosition = topLeft;
  return rt;
}

// A titled panel; content goes below the title inside `size`.
Image* Section(Transform* parent, const std::string& title, Vec2 topLeft, Vec2 size) {
  Image* panel = UiFactory::CreatePanel(parent, size, title);
  auto* rt = panel->GetComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->pivot = {0, 1};
  rt->anchoredPosition = topLeft;
  Text* t = UiFactory::CreateText(panel->transform(), title, 18, {size.x - 24, 24}, "Title");
  Place(t, {12, -8});
  t->color = UiStyle::kAccent;
  t->bold = true;
  t->wrap = false;
  return panel;
}
}  // namespace

void AddGalleryUi(GameObject* canvasRoot) {
  Transform* root = canvasRoot->transform();
  // The canvas is 1280 x 720 units at the reference resolution; panels are placed from the centre.
  const float L = -630, T = 350;

  // Buttons: normal, disabled, and three accents.
  Image* buttons = Section(root, "BUTTONS", {L, T}, {300, 250});
  const struct { const char* label; Rgba accent; bool enabled; } kinds[] = {
      {"PLAY", UiStyle::kAccent, true}, {"SHOP", UiStyle::kAccentWarm, true},
      {"YES", UiStyle::kAccentGood, true}, {"NO", UiStyle::kAccentBad, true}, {"LOCKED", UiStyle::kAccent, false}};
  for (int i = 0; i < 5; ++i) {
    Button* b = UiFactory::CreateButton(buttons->transform(), kinds[i].label, {130, 48}, kinds[i].accent);
    Place(b, {12.0f + (i % 2) * 146, -44.0f - (i / 2) * 62});
    b->interactable = kinds[i].enabled;
  }

  // Toggles in a group, a switch, a segmented control.
  Image* choices = Section(root, "TOGGLES / SWITCH", {L + 316, T}, {330, 250});
  auto* group = choices->gameObject()->AddComponent<ToggleGroup>();
  const char* toggleLabels[] = {"Music", "Effects"};
  for (int i = 0; i < 2; ++i) {
    Toggle* t = UiFactory::CreateToggle(choices->transform(), toggleLabels[i], {140, 34});
    Place(t, {12.0f + i * 160, -44});
    t->SetGroup(group);
    t->SetIsOn(i == 0);
  }
  Switch* on = UiFactory::CreateSwitch(choices->transform());
  Place(on, {12, -96});
  on->SetIsOnWithoutNotify(true);
  Switch* off = UiFactory::CreateSwitch(choices->transform());
  Place(off, {104, -96});
  Text* swLabel = UiFactory::CreateText(choices->transform(), "Remember", 18, {130, 40}, "SwitchLabel");
  Place(swLabel, {192, -96});
  swLabel->wrap = false;
  swLabel->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  SegmentedControl* seg = UiFactory::CreateSegmentedControl(choices->transform(), {"NEW", "TOP", "MINE"}, {306, 48});
  Place(seg, {12, -160});
  seg->SetSelectedIndex(1, false);

  // Drop-down and text fields.
  Image* inputs = Section(root, "DROP-DOWN / TEXT FIELDS", {L + 662, T}, {300, 250});
  DropDown* dd = UiFactory::CreateDropDown(inputs->transform(), {"Gravity down", "Gravity up"}, {276, 44});
  Place(dd, {12, -42});
  TextField* name = UiFactory::CreateTextField(inputs->transform(), "Level name", {276, 44});
  Place(name, {12, -96});
  TextField* filled = UiFactory::CreateTextField(inputs->transform(), "", {132, 44});
  Place(filled, {12, -150});
  filled->contentType = TextField::ContentType::DecimalNumber;
  filled->SetTextWithoutNotify("12.5");
  TextField* pass = UiFactory::CreateTextField(inputs->transform(), "", {132, 44});
  Place(pass, {156, -150});
  pass->contentType = TextField::ContentType::Password;
  pass->SetTextWithoutNotify("secret");

  // Image fills: horizontal bar and radial timers.
  Image* fills = Section(root, "IMAGE FILLS", {L + 978, T}, {282, 250});
  for (int i = 0; i < 3; ++i) {
    Image* track = UiFactory::CreateImage(fills->transform(), {258, 14}, UiStyle::kTrackOff, "Track");
    Place(track, {12, -44.0f - i * 26});
    Image* bar = UiFactory::CreateImage(track->transform(), {258, 14}, UiStyle::kAccentGood, "Bar");
    bar->GetComponent<RectTransform>()->Stretch();
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f + 0.3f * i;
  }
  for (int i = 0; i < 3; ++i) {
    Image* disc = UiFactory::CreateImage(fills->transform(), {70, 70}, UiStyle::kAccent, "Radial");
    Place(disc, {16.0f + i * 88, -130});
    disc->sprite = UiStyle::Circle();
    disc->type = Image::Type::Filled;
    disc->fillMethod = Image::FillMethod::Radial360;
    disc->fillAmount = 0.3f + 0.3f * i;
    disc->color = i == 2 ? UiStyle::kAccentWarm : UiStyle::kAccent;
  }

  // Text styles.
  Image* texts = Section(root, "TEXT", {L, T - 266}, {300, 300});
  struct Line { const char* s; float size; bool bold; TextAlignH align; Rgba color; float h; };
  const Line lines[] = {
      {"LEVEL 12", 34, true, TextAlignH::Left, UiStyle::kText, 40},
      {"Centred subtitle", 20, false, TextAlignH::Center, UiStyle::kAccent, 26},
      {"Right aligned 00:42", 20, false, TextAlignH::Right, UiStyle::kAccentWarm, 26},
      {"Wrapped text runs over more than one line inside its box.\nA line break starts this one.", 17, false,
       TextAlignH::Left, UiStyle::kTextDim, 110},
  };
  float y = -40;
  for (const Line& l : lines) {
    Text* t = UiFactory::CreateText(texts->transform(), l.s, l.size, {276, l.h}, "Style");
    Place(t, {12, y});
    t->bold = l.bold;
    t->alignH = l.align;
    t->color = l.color;
    y -= l.h + 8;
  }
  Text* fit = UiFactory::CreateText(texts->transform(), "Best fit shrinks long text to its box", 30, {276, 28}, "BestFit");
  Place(fit, {12, y});
  fit->bestFit = true;
  fit->wrap = false;

  // A scroll view with a vertical layout and fitter.
  Image* scrollPanel = Section(root, "SCROLL VIEW", {L + 316, T - 266}, {330, 300});
  ScrollRect* scroll = UiFactory::CreateScrollView(scrollPanel->transform(), {306, 250});
  Place(scroll, {12, -38});
  auto* col = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->padding = {8, 8, 8, 8};
  col->spacing = 6;
  col->childControlWidth = true;
  col->childForceExpandWidth = true;
  scroll->content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 8; ++i) {
    Image* row = UiFactory::CreateImage(scroll->content->transform(), {290, 44}, UiStyle::kPanelRaised, "Row");
    UiStyle::MakeRounded(row, UiStyle::kPanelRaised);
    Text* t = UiFactory::CreateText(row->transform(), "Area " + std::to_string(i + 1), 20, {200, 44}, "Label");
    t->GetComponent<RectTransform>()->Stretch();
    t->GetComponent<RectTransform>()->sizeDelta = {-24, 0};
    t->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  }

  // A recycled list of many rows.
  Image* listPanel = Section(root, "LIST VIEW (1000 ROWS)", {L + 662, T - 266}, {300, 300});
  ListView* list = UiFactory::CreateListView(listPanel->transform(), {276, 250});
  Place(list, {12, -38});
  list->itemHeight = 40;
  list->spacing = 6;
  list->createItem = [](RectTransform* content) {
    Image* row = UiFactory::CreateImage(content->transform(), {200, 40}, UiStyle::kPanelRaised, "Row");
    UiStyle::MakeRounded(row, UiStyle::kPanelRaised);
    Text* t = UiFactory::CreateText(row->transform(), "", 18, {200, 40}, "Label");
    t->GetComponent<RectTransform>()->Stretch();
    t->GetComponent<RectTransform>()->sizeDelta = {-24, 0};
    t->wrap = false;
    t->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
    return row->gameObject();
  };
  list->bindItem = [](GameObject* row, int index) {
    row->GetComponentInChildren<Text>()->text = "Shared level #" + std::to_string(index + 1);
  };
  list->SetItemCount(1000);

  // A snapping pager with page dots.
  Image* pagerPanel = Section(root, "PAGER", {L + 978, T - 266}, {282, 300});
  PageView* pager = UiFactory::CreatePageView(pagerPanel->transform(), {258, 200});
  Place(pager, {12, -38});
  const Rgba pageColors[] = {UiStyle::kAccent, UiStyle::kAccentWarm, UiStyle::kAccentGood};
  for (int i = 0; i < 3; ++i) {
    RectTransform* page = UiFactory::CreateRect(pagerPanel->transform(), "Page", {10, 10});
    Image* card = UiFactory::CreateImage(page->transform(), {200, 180}, pageColors[i], "Card");
    UiStyle::MakeRounded(card, pageColors[i]);
    card->color.a = 0.85f;
    card->raycastTarget = false;
    Text* t = UiFactory::CreateText(card->transform(), "AREA " + std::to_string(i + 1), 28, {200, 180}, "Label");
    t->GetComponent<RectTransform>()->Stretch();
    t->bold = true;
    t->color = {0.02f, 0.05f, 0.09f, 1};
    t->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
    pager->AddPage(page->gameObject());
  }
  RectTransform* dots = UiFactory::CreateRect(pagerPanel->transform(), "Dots", {120, 20});
  Place(dots, {81, -252});
  auto* dotRow = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
  dotRow->spacing = 16;
  dotRow->childAlignment = TextAnchor::MiddleCenter;
  std::vector<Image*> dotImages;
  for (int i = 0; i < 3; ++i) {
    Image* d = UiFactory::CreateImage(dots->transform(), {14, 14}, UiStyle::kTextDim, "Dot");
    d->sprite = UiStyle::Circle();
    dotImages.push_back(d);
  }
  auto paint = [dotImages](int page) {
    for (int i = 0; i < static_cast<int>(dotImages.size()); ++i)
      dotImages[static_cast<size_t>(i)]->color = i == page ? UiStyle::kAccent : UiStyle::kTextDim;
  };
  paint(0);
  pager->onPageChanged.AddListener(paint);
}

}  // namespace umb
