/*
 * Assembles interface elements from objects, transforms and images. Rect creates an object with
 * its RectTransform, and Centered and Stretched are the same call with fixed anchors; the button
 * makers and DressPanel build on these and on AddImage and AddText. Children draw in sibling
 * order, so the order of calls decides what lies on top. The makers keep no state and return the
 * object or component for the caller to adjust.
 */
#include "ui/dialogs/ui_builder.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_icons.h"

namespace umb {

GameObject* UiBuilder::Rect(const std::string& name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                            Vec2 position, Vec2 size) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rt = o->AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = position;
  // Added to the span between the anchors: with a point anchor it is the size itself, with
  // stretched anchors a margin. A delta of {-16, -8} in a 200 by 60 parent gives 184 by 52.
  rt->sizeDelta = size;
  return o;
}

GameObject* UiBuilder::Centered(const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
  return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

GameObject* UiBuilder::Stretched(const std::string& name, Transform* parent) {
  return Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

RectTransform* UiBuilder::RT(GameObject* object) { return object ? object->GetComponent<RectTransform>() : nullptr; }

GameObject* UiBuilder::CanvasRoot(const std::string& name, int sortOrder, Transform* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<RectTransform>()->Stretch();
  // Orders whole canvases against each other: the toast's 200 lies over the dialogs' 100.
  o->AddComponent<Canvas>()->sortOrder = sortOrder;
  return o;
}

// The object needs its RectTransform already. The returned fill is the image on the object itself,
// which the toast uses to make its panel opaque and let touches through.
Image* UiBuilder::DressPanel(GameObject* object, Rgba glow) {
  // The glow and rim are children drawn after the fill; the glow spills 10 units past the edge.
  GameObject* glowObj = Rect("Glow", object->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  Image* g = AddImage(glowObj, UiStyle::GlowOutline(), glow);
  g->type = Image::Type::Sliced;
  g->preserveAspect = false;  // sliced over the whole panel, not kept square
  g->blend = BlendMode::Additive;
  auto* fill = object->AddComponent<Image>();
  UiStyle::MakeRounded(fill, UiStyle::kPanel);
  fill->raycastTarget = true;  // touches on the panel stop here
  GameObject* rim = Stretched("Rim", object->transform());
  Image* r = AddImage(rim, UiStyle::RoundedOutline(), UiStyle::kBorder);
  r->type = Image::Type::Sliced;
  r->preserveAspect = false;
  // Matters when the object had children before this call: the glow was created after them and
  // would be drawn over them.
  glowObj->transform()->SetAsFirstSibling();
  return fill;
}

Image* UiBuilder::AddImage(GameObject* object, const UiSprite& sprite, Rgba color, bool raycast) {
  auto* img = object->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  img->raycastTarget = raycast;
  // Keeps an icon's proportions in a rectangle of another shape; callers that stretch a sliced
  // sprite turn it off again.
  img->preserveAspect = true;
  return img;
}

// No sprite is set, so the element is a plain rectangle of the colour. With raycast on it also
// catches touches, as the dimming layer does.
Image* UiBuilder::AddFill(GameObject* object, Rgba color, bool raycast) {
  auto* img = object->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = raycast;
  return img;
}

Text* UiBuilder::AddText(GameObject* object, const std::string& text, float size, Rgba color, TextAlignH h,
                         TextAlignV v, bool bold) {
  auto* t = object->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->SetAlignment(h, v);
  t->bestFit = true;
  // Best fit may shrink a long text to half the asked size, so 30 goes down to 15 at the least.
  t->minFontSize = size * 0.5f;
  return t;
}

Button* UiBuilder::TextButton(const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                              const std::string& caption, Rgba color, float fontSize) {
  GameObject* o = Centered(name, parent, position, size);
  auto* bg = o->AddComponent<Image>();
  UiStyle::MakeRounded(bg, color);
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = bg;
  // Leaves 8 units free at each side of the caption and 4 above and below.
  GameObject* label = Rect("Text", o->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -8});
  AddText(label, caption, fontSize, {0.06f, 0.08f, 0.12f, 1}, TextAlignH::Center, TextAlignV::Middle, true);
  return button;
}

Button* UiBuilder::IconButton(const std::string& name, Transform* parent, Vec2 anchor, Vec2 position, float size,
                              const UiSprite& icon, Rgba iconColor) {
  // The anchor doubles as the pivot, so a button keeps to its corner whatever its size: anchor {1,
  // 1} with position {-20, -20} puts its upper right corner 20 units in from the parent's.
  GameObject* o = Rect(name, parent, anchor, anchor, anchor, position, {size, size});
  auto* bg = o->AddComponent<Image>();
  bg->sprite = UiStyle::Circle();
  bg->color = UiStyle::kPanelRaised;
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = bg;
  GameObject* rim = Stretched("Rim", o->transform());
  AddImage(rim, UiIcons::Ring(), UiStyle::kBorder);
  // The icon takes 70 percent of the button: at size 80 it is 56 wide, with 12 units left on each
  // side for the rim.
  GameObject* glyph = Rect("Icon", o->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-size * 0.3f, -size * 0.3f});
  AddImage(glyph, icon, iconColor);
  return button;
}

}  // namespace umb
