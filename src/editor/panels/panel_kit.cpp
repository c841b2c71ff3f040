/*
 * Makes the plates, rows, labels and controls from which the property panels are assembled. A
 * panel asks for a section first and passes its transform as the parent of the rest, with
 * positions measured from the section's centre. The builders keep no state: each returns a raw
 * pointer, and the caller stores it and adds its own listeners.
 */
#include "editor/panels/panel_kit.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/switch.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"

namespace umb {

namespace {
// The component's object must have a RectTransform, since the result is used without a test.
void Place(Component* c, Vec2 pos) {
  auto* rt = c->GetComponent<RectTransform>();
  rt->anchoredPosition = pos;
}
}  // namespace

// The size is given twice: to the rect and, as the preferred size, to the LayoutElement that a
// layout group reads. Keep the two equal when changing a height.
GameObject* PanelKit::Section(Transform* parent, const std::string& name, float height) {
  GameObject* o = UiBuilder::Centered(name, parent, {0, 0}, {kPanelWidth, height});
  UiStyle::MakeRounded(UiBuilder::AddFill(o, UiStyle::kPanelRaised, true), UiStyle::kPanelRaised);
  auto* le = o->AddComponent<LayoutElement>();
  le->preferredWidth = kPanelWidth;
  le->preferredHeight = height;
  return o;
}

GameObject* PanelKit::Row(Transform* parent, const std::string& name, float y, float height) {
  return UiBuilder::Centered(name, parent, {0, y}, {kPanelWidth, height});
}

// `dim` drives two things: the text colour and, inverted, the last argument of AddText. Headings
// pass false and so differ from ordinary labels in both.
Text* PanelKit::Label(Transform* parent, const std::string& text, Vec2 pos, Vec2 size, float fontSize, bool dim) {
  GameObject* o = UiBuilder::Centered("Label", parent, pos, size);
  return UiBuilder::AddText(o, text, fontSize, dim ? UiStyle::kTextDim : UiStyle::kText, TextAlignH::Left,
                            TextAlignV::Middle, !dim);
}

TextField* PanelKit::Field(Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                           TextField::ContentType type) {
  TextField* f = UiFactory::CreateTextField(parent, "", size, name);
  f->contentType = type;
  f->characterLimit = 12;
  if (f->textComponent) f->textComponent->fontSize = 18;
  Place(f, pos);
  return f;
}

Button* PanelKit::SmallButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 pos,
                              Vec2 size, Rgba color, float fontSize) {
  Button* b = UiBuilder::TextButton(name, parent, pos, size, caption, color, fontSize);
  b->navigable = false;
  return b;
}

Switch* PanelKit::SwitchAt(Transform* parent, const std::string& name, Vec2 pos) {
  Switch* s = UiFactory::CreateSwitch(parent, {64, 34}, name);
  Place(s, pos);
  return s;
}

DropDown* PanelKit::Drop(Transform* parent, const std::string& name, const std::vector<std::string>& options,
                         Vec2 pos, Vec2 size) {
  DropDown* d = UiFactory::CreateDropDown(parent, options, size, name);
  d->fontSize = 18;
  d->itemHeight = 38;
  Place(d, pos);
  return d;
}

// Calls SetActive only when the state really changes, so panels may call this on each refresh.
void PanelKit::Show(GameObject* o, bool shown) {
  if (NotDestroyed(o) && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace umb
