/*
 * Draws a palette item's picture inside its interface rectangle. ColorOf picks a colour from the
 * sprite's name, and Draw then takes one of three paths: a plain square for backgrounds, a cluster
 * of circles for decorations, and the level's shape painter for the rest. Only the last path uses
 * the flips and the rotation.
 */
#include "editor/palette/item_picture.h"

#include <algorithm>
#include <cmath>

#include "level/level_preview_painter.h"
#include "platform/render/renderer2d.h"

namespace umb {

Rgba ItemPicture::ColorOf(const std::string& s) {
  struct Entry {
    const char* prefix;
    Rgba color;
  };
  // The same glows as the level's items (level templates): the palette must look like what it places.
  static const Entry kColors[] = {
      {"Items/Spike", {1.0f, 0.25f, 0.3f, 1}},         {"Items/RectEnemy", {1.0f, 0.45f, 0.1f, 1}},
      {"Items/GravityButton", {0.4f, 0.8f, 1.0f, 1}},  {"Items/Goal", {0.7f, 0.4f, 1.0f, 1}},
      {"Items/Checkpoint", {0.3f, 1.0f, 0.5f, 1}},     {"Items/MovingPlatform", {0.9f, 0.9f, 0.6f, 1}},
      {"Items/Jumper", {1.0f, 0.9f, 0.2f, 1}},         {"Items/Key", {1.0f, 0.8f, 0.3f, 1}},
      {"Items/Door", {0.8f, 0.6f, 0.3f, 1}},           {"Items/SpikeTrap", {1.0f, 0.3f, 0.5f, 1}},
      {"Items/GravityChanger", {0.3f, 0.6f, 1.0f, 1}}, {"Items/Teleport", {0.2f, 1.0f, 1.0f, 1}},
      {"Items/Start", {0.95f, 0.95f, 1.0f, 1}},        {"Items/Light", {1.0f, 0.95f, 0.7f, 1}},
      {"Tiles/Wall0", {0.55f, 0.65f, 1.0f, 1}},        {"Tiles/Wall1", {0.75f, 0.55f, 1.0f, 1}},
      {"Tiles/Wall2", {0.45f, 0.9f, 0.8f, 1}},         {"Decorations/", {0.6f, 0.7f, 0.9f, 0.9f}},
  };
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The first matching entry in table order decides.
  for (const Entry& e : kColors)
    if (s.rfind(e.prefix, 0) == 0) return e.color;
  if (s.rfind("Backgrounds/Bg", 0) == 0) {
    static const Rgba kBg[] = {{0.16f, 0.22f, 0.5f, 1}, {0.34f, 0.14f, 0.44f, 1}, {0.1f, 0.36f, 0.36f, 1},
                               {0.44f, 0.27f, 0.12f, 1}, {0.22f, 0.22f, 0.26f, 1}, {0.2f, 0.4f, 0.18f, 1}};
    int n = s.back() - '0';
    // The last character chooses among six colours, wrapping around: Bg7 gives 7 % 6 = 1, the
    // second colour. A character that is no digit counts as 0.
    return kBg[(n >= 0 && n <= 9 ? n : 0) % 6];
  }
  return {1, 1, 1, 1};
}

void ItemPicture::Draw(const UiDrawContext& ctx) {
  if (!ctx.renderer || sprite.empty()) return;
  ScreenRect box = ctx.ScreenOf(ctx.rect);
  float side = std::min(box.w, box.h);
  // The side is a divisor below, so an empty or collapsed box has to stop here.
  if (side <= 1) return;
  // A world view in which one world unit is the picture's side and the world origin is its centre.
  WorldView view;
  view.screen = {ctx.renderer->ScreenWidth(), ctx.renderer->ScreenHeight()};
  view.unitsHigh = view.screen.y / side;
  float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  // The x and y terms have opposite signs because world y runs against screen y. With a 1280 x 720
  // screen, a side of 64 and a box centred at (960, 200), the view centre is (-5, -2.5), which
  // puts the world origin in the middle of the box.
  view.center = {(view.screen.x / 2.0f - cx) / side, (cy - view.screen.y / 2.0f) / side};
  float r = static_cast<float>(rotation) * 3.14159265f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  // The flips act on the item's own axes before the turn is applied.
  Affine2D world{c * fx, s * fx, -s * fy, c * fy, 0, 0};
  bool background = sprite.rfind("Backgrounds/", 0) == 0;
  std::string shape = background || sprite.rfind("Decorations/", 0) == 0 ? "Tiles/Wall0" : sprite;
  Rgba col = ColorOf(sprite);
  col.a *= ctx.alpha;
  if (background) {
    ctx.renderer->FillRect({cx - side * 0.42f, cy - side * 0.42f, side * 0.84f, side * 0.84f}, col);
    return;
  }
  if (sprite.rfind("Decorations/", 0) == 0) {
    // Decorations are faint stars in the level: a small cluster of them.
    int n = sprite.back() - '0';
    // The centres lie 0.22 of the side from the middle, about 120 degrees apart. The largest
    // radius is 0.14, so the cluster reaches 0.36 and stays within the box.
    for (int i = 0; i < 3; ++i) {
      float a = (n * 0.9f + i * 2.1f);
      Vec2 p{cx + std::cos(a) * side * 0.22f, cy + std::sin(a) * side * 0.22f};
      ctx.renderer->FillCircle(p, side * (0.08f + 0.03f * i), col);
    }
    return;
  }
  LevelPreviewPainter::DrawShape(*ctx.renderer, shape, world, {0.8f, 0.8f}, col, view);
}

}  // namespace umb
