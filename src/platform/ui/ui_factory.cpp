/*
 * Assembles widgets from small game objects: CreateRect makes the child with its RectTransform,
 * then components are added and wired to one another by pointer. Parts with a place of their own,
 * such as labels, knobs and arrows, become child objects. Elements paint in tree order, so the
 * order of creation decides what lies on top. Decorative images such as borders and arrows turn
 * raycastTarget off, leaving touches to the object that carries the control. Font and part sizes
 * are worked out once from the given size and do not follow a later resize.
 */
#include "platform/ui/ui_factory.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/image.h"
#include "platform/ui/list_view.h"
#include "platform/ui/page_view.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/segmented_control.h"
#include "platform/ui/switch.h"
#include "platform/ui/text.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_style.h"

namespace umb {

namespace {
// Near-black, to stay readable on a bright accent fill.
constexpr Rgba kOnAccent{0.02f, 0.05f, 0.09f, 1};
}

// Unlike the other builders it takes no parent, so the canvas starts a tree of its own.
Canvas* UiFactory::CreateCanvas(const std::string& name, int sortOrder, Vec2 reference) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->sortOrder = sortOrder;
  c->referenceResolution = reference;
  return c;
}

RectTransform* UiFactory::CreateRect(Transform* parent, const std::string& name, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  // This is the real size only while both anchors coincide; once the anchors are stretched,
  // sizeDelta is added to the parent's size instead.
  rt->sizeDelta = size;
  return rt;
}

Image* UiFactory::AddBorder(GameObject* target, Rgba color) {
  // A child rather than a second image on the target, so it paints over the target's own fill but
  // under children added later.
  GameObject* b = GameObject::Create("Border", target->transform());
  // Stretched, so the border follows the target when that is resized.
  b->AddComponent<RectTransform>()->Stretch();
  auto* img = b->AddComponent<Image>();
  img->sprite = UiStyle::RoundedOutline();
  img->type = Image::Type::Sliced;
  img->color = color;
  img->raycastTarget = false;
  return img;
}

Image* UiFactory::CreatePanel(Transform* parent, Vec2 size, const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  UiStyle::MakeRounded(img, UiStyle::kPanel);
  AddBorder(rt->gameObject(), UiStyle::kBorder);
  return img;
}

Image* UiFactory::CreateImage(Transform* parent, Vec2 size, Rgba color, const std::string& name) {
  auto* img = CreateRect(parent, name, size)->gameObject()->AddComponent<Image>();
  // No sprite is set; callers that want a shape, such as the check mark or the arrow, assign one
  // to the returned image.
  img->color = color;
  return img;
}

Text* UiFactory::CreateText(Transform* parent, const std::string& text, float fontSize, Vec2 size,
                            const std::string& name) {
  auto* t = CreateRect(parent, name, size)->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = UiStyle::kText;
  return t;
}

Button* UiFactory::CreateButton(Transform* parent, const std::string& label, Vec2 size, Rgba accent,
                                const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* img = rt->gameObject()->AddComponent<Image>();
  UiStyle::MakeRounded(img, accent);
  auto* b = rt->gameObject()->AddComponent<Button>();
  // The fill is the target graphic, not the label, which is a separate graphic with its own
  // colour.
  b->targetGraphic = img;
  Text* t = CreateText(rt->transform(), label, size.y * 0.42f, size, "Label");
  // Replaces the fixed size passed to CreateText, so the label's rectangle follows the button. Its
  // font size was still derived from the original height: 42 for a button 100 high.
  t->GetComponent<RectTransform>()->Stretch();
  t->bold = true;
  t->wrap = false;
  t->bestFit = true;
  t->color = kOnAccent;
  t->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
  return b;
}

Toggle* UiFactory::CreateToggle(Transform* parent, const std::string& label, Vec2 size, const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  // A transparent hit area across the whole row, so the label takes touches too.
  auto* hit = rt->gameObject()->AddComponent<Image>();
  hit->color = {1, 1, 1, 0};
  auto* tog = rt->gameObject()->AddComponent<Toggle>();
  float box = size.y;
  auto* boxImg = CreateImage(rt->transform(), {box, box}, UiStyle::kPanelRaised, "Box");
  UiStyle::MakeRounded(boxImg, UiStyle::kPanelRaised);
  auto* brt = boxImg->GetComponent<RectTransform>();
  // Anchor and pivot both sit at the middle of the left edge, so position zero puts the box flush
  // with the row's left side.
  brt->anchorMin = brt->anchorMax = {0, 0.5f};
  brt->pivot = {0, 0.5f};
  AddBorder(boxImg->gameObject(), UiStyle::kAccent);
  auto* check = CreateImage(boxImg->transform(), {box * 0.8f, box * 0.8f}, UiStyle::kAccent, "Check");
  check->sprite = UiStyle::Check();
  check->raycastTarget = false;
  tog->targetGraphic = boxImg;
  tog->graphic = check;
  // A new toggle is off, and SetIsOn(false) on it returns early without touching the mark, so the
  // mark must be hidden here to match from the start.
  check->setEnabled(false);
  // The label takes what the box and a gap of 12 leave over. A row of 300 by 40 has a box 40 wide,
  // so the label starts at 52 and is 248 wide, ending at the row's right edge.
  Text* t = CreateText(rt->transform(), label, size.y * 0.55f, {size.x - box - 12, size.y}, "Label");
  auto* trt = t->GetComponent<RectTransform>();
  trt->anchorMin = trt->anchorMax = {0, 0.5f};
  trt->pivot = {0, 0.5f};
  trt->anchoredPosition = {box + 12, 0};
  t->wrap = false;
  t->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  return tog;
}

Switch* UiFactory::CreateSwitch(Transform* parent, Vec2 size, const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* track = rt->gameObject()->AddComponent<Image>();
  track->sprite = UiStyle::RoundedFill();
  track->type = Image::Type::Sliced;
  auto* sw = rt->gameObject()->AddComponent<Switch>();
  sw->track = track;
  sw->targetGraphic = nullptr;  // the track's colour shows on/off; tints would fight it
  sw->onColor = UiStyle::kAccent;
  sw->offColor = UiStyle::kTrackOff;
  // Leaves 4 units above and below a centred knob: a switch 40 high gets a knob of 32.
  float k = size.y - 8;
  auto* knob = CreateImage(rt->transform(), {k, k}, UiStyle::kText, "Knob");
  knob->sprite = UiStyle::Circle();
  knob->raycastTarget = false;
  sw->knob = knob->GetComponent<RectTransform>();
  return sw;
}

TextField* UiFactory::CreateTextField(Transform* parent, const std::string& placeholder, Vec2 size,
                                      const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  UiStyle::MakeRounded(bg, UiStyle::kPanelRaised);
  AddBorder(rt->gameObject(), UiStyle::kBorder);
  auto* field = rt->gameObject()->AddComponent<TextField>();
  field->targetGraphic = bg;
  // Placeholder and typed text come from the same recipe, so the hint lies exactly where the
  // typing appears.
  auto makeText = [&](const std::string& nm) {
    Text* t = CreateText(rt->transform(), "", size.y * 0.5f, size, nm);
    auto* trt = t->GetComponent<RectTransform>();
    trt->Stretch();
    // Set after Stretch, as an inset: a field 300 wide gives its text 272.
    trt->sizeDelta = {-28, 0};
    t->wrap = false;
    t->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
    return t;
  };
  Text* ph = makeText("Placeholder");
  ph->text = placeholder;
  ph->color = UiStyle::kTextDim;
  Text* tx = makeText("Text");
  field->placeholder = ph;
  field->textComponent = tx;
  // A child of the text, so it is positioned in the text's own space. Its height equals the font
  // size, half the field's height.
  auto* caret = CreateImage(tx->transform(), {2, size.y * 0.5f}, UiStyle::kAccent, "Caret");
  caret->raycastTarget = false;
  caret->setEnabled(false);
  field->caret = caret;
  return field;
}

SegmentedControl* UiFactory::CreateSegmentedControl(Transform* parent, const std::vector<std::string>& labels,
                                                    Vec2 size, const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  UiStyle::MakeRounded(bg, UiStyle::kPanel);
  auto* seg = rt->gameObject()->AddComponent<SegmentedControl>();
  // Assigned first, so it is already in place when SetSegments runs.
  seg->fontSize = size.y * 0.4f;
  seg->SetSegments(labels);
  return seg;
}

DropDown* UiFactory::CreateDropDown(Transform* parent, const std::vector<std::string>& options, Vec2 size,
                                    const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  UiStyle::MakeRounded(bg, UiStyle::kPanelRaised);
  AddBorder(rt->gameObject(), UiStyle::kBorder);
  auto* dd = rt->gameObject()->AddComponent<DropDown>();
  dd->targetGraphic = bg;
  dd->itemHeight = size.y;
  dd->fontSize = size.y * 0.45f;
  Text* caption = CreateText(rt->transform(), "", size.y * 0.45f, size, "Caption");
  auto* crt = caption->GetComponent<RectTransform>();
  crt->Stretch();
  crt->anchoredPosition = {-10, 0};
  // Together with the shift of 10 to the left, and with a centred pivot, this leaves 20 units free
  // on the left and 40 on the right for the arrow.
  crt->sizeDelta = {-60, 0};
  caption->wrap = false;
  caption->SetAlignment(TextAlignH::Left, TextAlignV::Middle);
  dd->captionText = caption;
  auto* arrow = CreateImage(rt->transform(), {size.y * 0.6f, size.y * 0.6f}, UiStyle::kAccent, "Arrow");
  arrow->sprite = UiStyle::Chevron();
  arrow->raycastTarget = false;
  auto* art = arrow->GetComponent<RectTransform>();
  art->anchorMin = art->anchorMax = {1, 0.5f};
  // Measured from the right edge to the arrow's centre. At a height of 50 the arrow is 30 wide and
  // centred 22.5 in, so it spans 7.5 to 37.5 from the edge, inside the caption's margin.
  art->anchoredPosition = {-size.y * 0.45f, 0};
  // Comes last, when the caption and the item sizes are already set.
  dd->SetOptions(options);
  return dd;
}

ScrollRect* UiFactory::CreateScrollView(Transform* parent, Vec2 size, const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* bg = rt->gameObject()->AddComponent<Image>();
  UiStyle::MakeRounded(bg, UiStyle::kPanel);
  rt->gameObject()->AddComponent<RectMask>();
  auto* scroll = rt->gameObject()->AddComponent<ScrollRect>();
  // A width of zero means the full width of the view, given the anchors below. The height starts
  // equal to the view's, so there is nothing to scroll until the content grows.
  auto* content = CreateRect(rt->transform(), "Content", {0, size.y});
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  // With the pivot on the top edge, added height extends downwards: going from 400 to 1000 moves
  // the bottom by 600 and leaves the top in place.
  content->pivot = {0.5f, 1};
  scroll->content = content;
  // Added after the content, so the border paints over the scrolled rows.
  AddBorder(rt->gameObject(), UiStyle::kBorder);
  return scroll;
}

ListView* UiFactory::CreateListView(Transform* parent, Vec2 size, const std::string& name) {
  ScrollRect* scroll = CreateScrollView(parent, size, name);
  // Shares its object with the ScrollRect, so either can be found from the other with
  // GetComponent.
  return scroll->gameObject()->AddComponent<ListView>();
}

PageView* UiFactory::CreatePageView(Transform* parent, Vec2 size, const std::string& name) {
  auto* rt = CreateRect(parent, name, size);
  auto* hit = rt->gameObject()->AddComponent<Image>();
  hit->color = {1, 1, 1, 0};  // drags land anywhere in the view
  rt->gameObject()->AddComponent<RectMask>();
  auto* pv = rt->gameObject()->AddComponent<PageView>();
  auto* content = CreateRect(rt->transform(), "Content", {0, 0});
  pv->content = content;
  // Needs the content assigned above; at this point it has no pages yet.
  pv->LayoutPages();
  return pv;
}

}  // namespace umb
