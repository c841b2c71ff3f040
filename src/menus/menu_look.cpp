/*
 * Builds the widgets that the menu screens share by layering UiBuilder parts: a panel or text,
 * then rims and soft lights tinted from one accent colour. A screen starts with Canvas, adds
 * Backdrop, and then places its widgets in canvas units. The soft lights are the one Haze sprite,
 * stretched and blended additively, so they brighten what lies under them. A glowing title is
 * several objects under one holder, and that structure is what SyncGlow relies on to find the halo
 * again.
 */
#include "menus/menu_look.h"

#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/cached_layer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_glow.h"
#include "platform/ui/ui_style.h"
#include "ui/dialogs/ui_builder.h"
#include "ui/dialogs/ui_icons.h"
#include "menus/glow_field.h"
#include "menus/menu_icons.h"

namespace umb {

namespace {
// GlowText gives this name to the halo and SyncGlow looks it up, so other children of a title's
// holder must not use it.
constexpr const char* kHaloName = "Halo";
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
}  // namespace

GameObject* MenuLook::Canvas(const std::string& name, int sortOrder) {
  GameObject* root = UiBuilder::CanvasRoot(name, sortOrder);
  auto* canvas = root->GetComponent<umb::Canvas>();
  canvas->referenceResolution = {1280, 720};
  // Scales by height alone: a 1024x768 screen is 960x720 units, so a layout has to fit 960 units
  // of width and not just 1280.
  canvas->matchWidthOrHeight = 1;
  return root;
}

void MenuLook::AreaTint(int area, Rgba& a, Rgba& b) {
  static constexpr Rgba kPairs[][2] = {
      {kCyan, kViolet},                                   // UMBRAFEN
      {{1.0f, 0.35f, 0.42f, 1}, {0.62f, 0.3f, 1.0f, 1}},  // ABADDON
      {kGold, {1.0f, 0.45f, 0.2f, 1}},                    // HARDER
      {kViolet, {0.9f, 0.3f, 0.8f, 1}},                   // DEADZONE
      {kGreen, kCyan},                                    // GRAVITY
      {kGold, kGreen},                                    // DOOR
  };
  // An index outside 0..5 falls back to the first pair, so -1 or 7 gives cyan and violet. The 6
  // has to grow with the table.
  int i = area >= 0 && area < 6 ? area : 0;
  a = kPairs[i][0];
  b = kPairs[i][1];
}

GlowField* MenuLook::Backdrop(GameObject* canvas, Rgba tint, Rgba second) {
  GameObject* back = UiBuilder::Stretched("Backdrop", canvas->transform());
  // Goes behind whatever is already on the canvas. BuildMainMenu also counts on this, as it
  // fetches the backdrop as child 0.
  back->transform()->SetAsFirstSibling();
  // The still part is drawn once and kept; the motes drift over it.
  GameObject* still = UiBuilder::Stretched("Still", back->transform());
  UiBuilder::AddFill(still, {0.005f, 0.008f, 0.018f, 1});
  // Whatever moves has to stay outside this object, as the motes do, or the kept drawing would
  // have to be redone.
  still->AddComponent<CachedLayer>();
  // Two wide hazes, low and off-centre, so the dark has depth without a visible shape.
  GameObject* hazeA = UiBuilder::Rect("HazeA", still->transform(), {0.25f, 0.15f}, {0.25f, 0.15f}, {0.5f, 0.5f}, {0, 0},
                                      {1300, 900});
  UiBuilder::AddImage(hazeA, MenuIcons::Haze(), WithAlpha(tint, 0.16f))->blend = BlendMode::Additive;
  // The sprite is square; without this it would not stretch into the wide oval asked for.
  hazeA->GetComponent<Image>()->preserveAspect = false;
  GameObject* hazeB = UiBuilder::Rect("HazeB", still->transform(), {0.85f, 0.9f}, {0.85f, 0.9f}, {0.5f, 0.5f}, {0, 0},
                                      {1000, 700});
  UiBuilder::AddImage(hazeB, MenuIcons::Haze(), WithAlpha(second, 0.12f))->blend = BlendMode::Additive;
  hazeB->GetComponent<Image>()->preserveAspect = false;
  GameObject* field = UiBuilder::Stretched("GlowField", back->transform());
  auto* motes = field->AddComponent<GlowField>();
  motes->colorA = tint;
  motes->colorB = second;
  // Handed back so that a screen can change the colours later; level select gives it to its
  // controller.
  return motes;
}

Image* MenuLook::Panel(GameObject* object, Rgba glow) {
  return UiBuilder::DressPanel(object, glow);
}

Text* MenuLook::GlowText(Transform* parent, const std::string& name, const std::string& text, float size,
                         Vec2 position, Vec2 box, Rgba color, Rgba glow) {
  GameObject* holder = UiBuilder::Centered(name, parent, position, box);
  // A soft light behind the words, then rings of faint copies: the glow of a bright sign in the dark.
  GameObject* haze = UiBuilder::Rect("Haze", holder->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                     {box.x * 0.3f, box.y * 0.9f});
  Image* hazeImage = UiBuilder::AddImage(haze, MenuIcons::Haze(), WithAlpha(glow, 0.22f));
  hazeImage->blend = BlendMode::Additive;
  hazeImage->preserveAspect = false;
  GameObject* halo = UiBuilder::Stretched(kHaloName, holder->transform());
  auto* glowText = halo->AddComponent<TextGlow>();
  // The halo holds its own copy of the words, which is why a later change to the core needs
  // SyncGlow.
  glowText->text = text;
  glowText->fontSize = size;
  glowText->color = WithAlpha(glow, 1);
  glowText->bold = true;
  glowText->SetAlignment(TextAlignH::Center, TextAlignV::Middle);
  glowText->bestFit = true;
  glowText->minFontSize = size * 0.5f;
  glowText->wrap = false;
  // Offsets grow with the font, so the glow keeps its proportions: at size 100 there is a faint
  // ring at 7 units and a stronger one at 3.5.
  glowText->rings = {{size * 0.07f, 0.07f}, {size * 0.035f, 0.16f}};
  // Created last so that the core is drawn over the light and the halo.
  GameObject* coreObj = UiBuilder::Stretched("Core", holder->transform());
  Text* core = UiBuilder::AddText(coreObj, text, size, color, TextAlignH::Center, TextAlignV::Middle, true);
  core->wrap = false;
  return core;
}

void MenuLook::SyncGlow(Text* core) {
  if (!core) return;
  // Expects the core that GlowText returned, whose parent is the holder with the halo in it. A
  // null core or one without a parent is left alone, and just the text is copied, not size or
  // colour.
  Transform* holder = core->transform()->parent();
  if (!holder) return;
  for (Transform* child : holder->children())
    if (child->gameObject()->name() == kHaloName)
      if (auto* t = child->gameObject()->GetComponent<TextGlow>()) t->text = core->text;
}

Button* MenuLook::GlassButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 position,
                              Vec2 size, Rgba accent, const UiSprite* icon, float fontSize) {
  GameObject* o = UiBuilder::Centered(name, parent, position, size);
  Image* fill = Panel(o, WithAlpha(accent, 0.55f));
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = fill;
  GameObject* rim = UiBuilder::Stretched("AccentRim", o->transform());
  Image* r = UiBuilder::AddImage(rim, UiStyle::RoundedOutline(), WithAlpha(accent, 0.9f));
  r->type = Image::Type::Sliced;
  r->preserveAspect = false;
  // Without an icon the caption has a margin of 18 on both sides.
  float textLeft = 18;
  if (icon) {
    float s = size.y * 0.5f;
    GameObject* glyph = UiBuilder::Rect("Icon", o->transform(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f},
                                        {size.y * 0.55f, 0}, {s, s});
    UiBuilder::AddImage(glyph, *icon, accent);
    // For a button 88 high the icon is 44 wide and centred at 48.4, so it ends at 70.4 and the
    // caption starts at 79.2.
    textLeft = size.y * 0.9f;
  }
  // Turns the two margins into a centre shift and a size change. With textLeft at 79.2 the label
  // moves 30.6 to the right and loses 97.2 of width, leaving 79.2 free on the left and 18 on the
  // right.
  GameObject* label = UiBuilder::Rect("Text", o->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                                      {(textLeft - 18) * 0.5f, 0}, {-(textLeft + 18), -8});
  Text* t = UiBuilder::AddText(label, caption, fontSize, UiStyle::kText, TextAlignH::Center, TextAlignV::Middle, true);
  t->wrap = false;
  return button;
}

Button* MenuLook::RoundButton(Transform* parent, const std::string& name, Vec2 anchor, Vec2 offset, float size,
                              const UiSprite& icon, Rgba color) {
  Button* b = UiBuilder::IconButton(name, parent, anchor, offset, size, icon, color);
  // A faint glow around the round button, like the panels.
  GameObject* glow = UiBuilder::Rect("Glow", b->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {size, size});
  Image* g = UiBuilder::AddImage(glow, MenuIcons::Haze(), WithAlpha(color, 0.18f));
  g->blend = BlendMode::Additive;
  // Moves the glow behind the button's other children, so it does not wash over the icon.
  glow->transform()->SetAsFirstSibling();
  return b;
}

Button* MenuLook::BackButton(Transform* parent) {
  return RoundButton(parent, "BackButton", {0, 1}, {64, -60}, 76, UiIcons::Back(), UiStyle::kText);
}

}  // namespace umb
