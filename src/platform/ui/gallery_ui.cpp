/*
 * Builds a page of sample widgets: eight panels of fixed size in two columns and four rows, with
 * one family of controls in each. The registered callback creates a canvas and passes its object
 * to the builder, which stretches a block rectangle over the given area and hangs the panels from
 * the block's centre. Inside a panel, children are placed by offsets from its top left corner,
 * with y negative downwards. The one listener added here belongs to the pager and recolours its
 * dots.
 */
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
#include "platform/render/gallery_scene.h"
#include "platform/ui/ui_style.h"

namespace umb {

namespace {
// The offsets and the 276-wide children below are written for this size: changing it moves the
// panels, but their contents stay as they are.
constexpr Vec2 kGalleryPanel{300, 200};
// Pins the top left corner of `c` to one point of its parent. Equal anchors keep the size fixed,
// and with the default anchor {12, -40} means 12 right of and 40 below the parent's top left
// corner. The object must already have a RectTransform, as the result is used unchecked.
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
  // Offsets count from the parent's centre, while the top-left pivot makes the panel grow right
  // and down from that point.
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

void AddGalleryUi(GameObject* canvasRoot, ScreenRect area) {
  // The panels keep their size; the block of them is centred in `area` (fractions of the screen, y down).
  RectTransform* block = UiFactory::CreateRect(canvasRoot->transform(), "Widgets", {0, 0});
  // Anchors count y upwards and `area` counts it downwards, so the lower edge is 1 - y - h. For
  // example y = 0.1 and h = 0.6 give anchors from 0.3 to 0.9.
  block->anchorMin = {area.x, 1 - area.y - area.h};
  block->anchorMax = {area.x + area.w, 1 - area.y};
  // With no size added to the anchors, the block covers exactly `area`, so its centre is the
  // area's centre.
  block->sizeDelta = {0, 0};
  Transform* root = block->transform();
  const float W = kGalleryPanel.x, H = kGalleryPanel.y, G = 8;
  // Top left corner of the whole grid, measured from its centre: L = -(600 + 8) / 2 = -304 and T =
  // (800 + 24) / 2 = 412.
  const float L = -(2 * W + G) / 2, T = (4 * H + 3 * G) / 2;
  // Top left corner of a panel. cell(1, 3) is {-304 + 308, 412 - 624} = {4, -212}, and that panel
  // ends at -412, mirroring the top.
  auto cell = [&](int col, int row) { return Vec2{L + col * (W + G), T - row * (H + G)}; };

  // Buttons: four accents and a disabled one.
  Image* buttons = Section(root, "BUTTONS", cell(0, 0), {W, H});
  const struct { const char* label; Rgba accent; bool enabled; } kinds[] = {
      {"PLAY", UiStyle::kAccent, true}, {"SHOP", UiStyle::kAccentWarm, true},
      {"YES", UiStyle::kAccentGood, true}, {"NO", UiStyle::kAccentBad, true}, {"LOCKED", UiStyle::kAccent, false}};
  for (int i = 0; i < 5; ++i) {
    Button* b = UiFactory::CreateButton(buttons->transform(), kinds[i].label, {130, 42}, kinds[i].accent);
    // Two buttons to a row: i = 3 lands at {158, -92}, and i = 4 starts a third row at {12, -144},
    // ending 14 above the panel's bottom edge.
    Place(b, {12.0f + (i % 2) * 146, -40.0f - (i / 2) * 52});
    b->interactable = kinds[i].enabled;
  }

  // Toggles in a group, switches, a segmented control.
  Image* choices = Section(root, "TOGGLES / SWITCH", cell(1, 0), {W, H});
  auto* group = choices->gameObject()->AddComponent<ToggleGroup>();
  const char* toggleLabels[] = {"Music", "Effects"};
  for (int i = 0; i < 2; ++i) {
    Toggle* t = UiFactory::CreateToggle(choices->transform(), toggleLabels[i], {130, 32});
    Place(t, {12.0f + i * 146, -40});
    // The toggle joins its group before its state is set, so the group is already known when
    // SetIsOn runs.
    t->SetGroup(group);
    t->SetIsOn(i == 0);
  }
  Switch* on = UiFactory::CreateSwitch(choices->transform(), {72, 38});
  Place(on, {12, -84});
  on->SetIsOnWithoutNotify(true);
  Switch* off = UiFactory::CreateSwitch(choices->transform(), {72, 38});
  Place(off, {96, -84});
  Text* swLabel = UiFactory::CreateText(choices->transform(), "Remember", 17, {100, 38}, "SwitchLabel");
  Place(swLabel, {180, -84});
  swLabel->wrap = false;
  swLabel->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  SegmentedControl* seg = UiFactory::CreateSegmentedControl(choices->transform(), {"NEW", "TOP", "MINE"}, {276, 46});
  Place(seg, {12, -136});
  seg->SetSelectedIndex(1, false);

  // Drop-down and text fields.
  Image* inputs = Section(root, "DROP-DOWN / TEXT FIELDS", cell(0, 1), {W, H});
  DropDown* dd = UiFactory::CreateDropDown(inputs->transform(), {"Gravity down", "Gravity up"}, {276, 42});
  Place(dd, {12, -40});
  TextField* name = UiFactory::CreateTextField(inputs->transform(), "Level name", {276, 42});
  Place(name, {12, -90});
  TextField* number = UiFactory::CreateTextField(inputs->transform(), "", {132, 42});
  Place(number, {12, -140});
  number->contentType = TextField::ContentType::DecimalNumber;
  number->SetTextWithoutNotify("12.5");
  TextField* pass = UiFactory::CreateTextField(inputs->transform(), "", {132, 42});
  Place(pass, {156, -140});
  pass->contentType = TextField::ContentType::Password;
  pass->SetTextWithoutNotify("secret");

  // Image fills: horizontal bars and radial timers.
  Image* fills = Section(root, "IMAGE FILLS", cell(1, 1), {W, H});
  for (int i = 0; i < 3; ++i) {
    Image* track = UiFactory::CreateImage(fills->transform(), {276, 12}, UiStyle::kTrackOff, "Track");
    Place(track, {12, -42.0f - i * 22});
    Image* bar = UiFactory::CreateImage(track->transform(), {276, 12}, UiStyle::kAccentGood, "Bar");
    // The bar takes the track's full rectangle; the visible part comes from fillAmount alone, not
    // from a narrower rectangle.
    bar->GetComponent<RectTransform>()->Stretch();
    bar->type = Image::Type::Filled;
    // Gives 0.25, 0.55 and 0.85. The first bar shows 69 of its 276 units, from the left by
    // default.
    bar->fillAmount = 0.25f + 0.3f * i;
  }
  for (int i = 0; i < 3; ++i) {
    Image* disc = UiFactory::CreateImage(fills->transform(), {76, 76}, UiStyle::kAccent, "Radial");
    Place(disc, {20.0f + i * 92, -110});
    disc->sprite = UiStyle::Circle();
    disc->type = Image::Type::Filled;
    disc->fillMethod = Image::FillMethod::Radial360;
    // Gives 0.3, 0.6 and 0.9 of a turn, so each disc is drawn as a sector that starts at the top.
    disc->fillAmount = 0.3f + 0.3f * i;
    disc->color = i == 2 ? UiStyle::kAccentWarm : UiStyle::kAccent;
  }

  // Text styles.
  Image* texts = Section(root, "TEXT", cell(0, 2), {W, H});
  struct Line { const char* s; float size; bool bold; TextAlignH align; Rgba color; float h; };
  const Line lines[] = {
      {"LEVEL 12", 30, true, TextAlignH::Left, UiStyle::kText, 34},
      {"Centred subtitle", 18, false, TextAlignH::Center, UiStyle::kAccent, 22},
      {"Right aligned 00:42", 18, false, TextAlignH::Right, UiStyle::kAccentWarm, 22},
      {"This sentence is long enough to wrap.\nA line break starts this one.", 16, false, TextAlignH::Left,
       UiStyle::kTextDim, 54},
  };
  float y = -34;
  for (const Line& l : lines) {
    Text* t = UiFactory::CreateText(texts->transform(), l.s, l.size, {276, l.h}, "Style");
    Place(t, {12, y});
    t->bold = l.bold;
    t->alignH = l.align;
    t->color = l.color;
    // Each line starts 2 below the box above it: y runs -34, -70, -94, -118 and ends at -174. The
    // best-fit box placed there is 22 high and stops at -196, just inside the panel, so taller
    // lines would push it out.
    y -= l.h + 2;
  }
  Text* fit = UiFactory::CreateText(texts->transform(), "Best fit shrinks long text into its box", 26, {276, 22},
                                    "BestFit");
  Place(fit, {12, y});
  fit->bestFit = true;
  fit->wrap = false;

  // A snapping pager with page dots.
  Image* pagerPanel = Section(root, "PAGER", cell(1, 2), {W, H});
  PageView* pager = UiFactory::CreatePageView(pagerPanel->transform(), {276, 124});
  Place(pager, {12, -38});
  const Rgba pageColors[] = {UiStyle::kAccent, UiStyle::kAccentWarm, UiStyle::kAccentGood};
  for (int i = 0; i < 3; ++i) {
    RectTransform* page = UiFactory::CreateRect(pagerPanel->transform(), "Page", {10, 10});
    Image* card = UiFactory::CreateImage(page->transform(), {200, 116}, pageColors[i], "Card");
    UiStyle::MakeRounded(card, pageColors[i]);
    // Set after MakeRounded, so this alpha holds whatever colour that call leaves on the card.
    card->color.a = 0.85f;
    // The card covers most of the page; as a touch target it would stop touches that the pager
    // needs for swiping.
    card->raycastTarget = false;
    Text* t = UiFactory::CreateText(card->transform(), "AREA " + std::to_string(i + 1), 26, {200, 116}, "Label");
    t->GetComponent<RectTransform>()->Stretch();
    t->bold = true;
    t->color = {0.02f, 0.05f, 0.09f, 1};
    t->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
    pager->AddPage(page->gameObject());
  }
  RectTransform* dots = UiFactory::CreateRect(pagerPanel->transform(), "Dots", {120, 20});
  // The row is 120 wide, so x = 90 puts its middle at 150, the middle of the panel. Its top is 8
  // below the pager, which ends at -162.
  Place(dots, {90, -170});
  auto* dotRow = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
  dotRow->spacing = 16;
  dotRow->childAlignment = TextAnchor::MiddleCenter;
  std::vector<Image*> dotImages;
  for (int i = 0; i < 3; ++i) {
    Image* d = UiFactory::CreateImage(dots->transform(), {14, 14}, UiStyle::kTextDim, "Dot");
    d->sprite = UiStyle::Circle();
    dotImages.push_back(d);
  }
  // Captures the list by value because the listener outlives this function. The pointers in it are
  // plain, so the dots must exist for as long as the pager can call this. A page outside 0..2
  // leaves every dot dim.
  auto paint = [dotImages](int page) {
    for (int i = 0; i < static_cast<int>(dotImages.size()); ++i)
      dotImages[static_cast<size_t>(i)]->color = i == page ? UiStyle::kAccent : UiStyle::kTextDim;
  };
  // Colours the first dot now, since the listener only runs once the page changes.
  paint(0);
  pager->onPageChanged.AddListener(paint);

  // A scroll view with a vertical layout and a size fitter.
  Image* scrollPanel = Section(root, "SCROLL VIEW", cell(0, 3), {W, H});
  ScrollRect* scroll = UiFactory::CreateScrollView(scrollPanel->transform(), {276, 152});
  Place(scroll, {12, -38});
  auto* col = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
  col->padding = {8, 8, 8, 8};
  col->spacing = 6;
  col->childControlWidth = true;
  col->childForceExpandWidth = true;
  // Lets the content's height follow its rows. At their created height, 8 rows of 40, 7 gaps of 6
  // and 16 of padding make 378, well over the 152 of the view, so there is something to scroll.
  scroll->content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 8; ++i) {
    Image* row = UiFactory::CreateImage(scroll->content->transform(), {260, 40}, UiStyle::kPanelRaised, "Row");
    UiStyle::MakeRounded(row, UiStyle::kPanelRaised);
    Text* t = UiFactory::CreateText(row->transform(), "Area " + std::to_string(i + 1), 18, {200, 40}, "Label");
    t->GetComponent<RectTransform>()->Stretch();
    // Must follow Stretch: on stretched anchors this is a difference from the row's size, making
    // the label 24 narrower than the row.
    t->GetComponent<RectTransform>()->sizeDelta = {-24, 0};
    t->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  }

  // A recycled list of many rows.
  Image* listPanel = Section(root, "LIST VIEW (1000 ROWS)", cell(1, 3), {W, H});
  ListView* list = UiFactory::CreateListView(listPanel->transform(), {276, 152});
  Place(list, {12, -38});
  list->itemHeight = 40;
  list->spacing = 6;
  // Makes a row without an index, so its label stays empty until bindItem fills it.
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
  // A reused row still shows its previous item, so whatever differs between items must be written
  // here. It relies on createItem having put a Text under the row. Index 0 reads "#1" and index
  // 999 "#1000".
  list->bindItem = [](GameObject* row, int index) {
    row->GetComponentInChildren<Text>()->text = "Shared level #" + std::to_string(index + 1);
  };
  // Comes last, so the row height, spacing and both callbacks are in place when the list learns
  // that it has items.
  list->SetItemCount(1000);
}

Canvas* CreateGalleryCanvas() {
  Canvas* c = UiFactory::CreateCanvas("GalleryCanvas", 0, kGalleryReference);
  // Scales by height alone: the canvas stays 844 units high on any screen shape, which leaves 10
  // above and below the 824-high block when the area is the full height.
  c->matchWidthOrHeight = 1;
  return c;
}

void RegisterGalleryUi() {
  // Nothing is built yet: the scene calls this with its area, and each call makes a new canvas.
  GalleryScene::SetUiBuilder([](ScreenRect area) { AddGalleryUi(CreateGalleryCanvas()->gameObject(), area); });
}

}  // namespace umb
