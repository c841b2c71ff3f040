#include "tools/icon/app_icon_painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/procedural_canvas.h"

namespace umb {

namespace {
using C = ProceduralCanvas;

// The colours of a level: its background, the edged walls, the player's body, eye and glow.
const Rgba kDarkTop{0.015f, 0.02f, 0.05f, 1};
const Rgba kDarkBottom{0.04f, 0.055f, 0.12f, 1};
const Rgba kWallFill{0.09f, 0.11f, 0.17f, 1};
const Rgba kWallRim{0.25f, 0.45f, 0.7f, 1};
const Rgba kWallEdge{0.45f, 0.75f, 1.0f, 1};
const Rgba kBody{0.85f, 0.97f, 1, 1};
const Rgba kEye{0.05f, 0.1f, 0.2f, 1};
const Rgba kGlow{0.35f, 0.85f, 1, 0.9f};
const Rgba kGravity{0.9f, 0.6f, 1, 1};

Rgba Mix(Rgba a, Rgba b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

C::Sdf Intersect(C::Sdf a, C::Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

// One row of edged wall tiles (the game's "wall_edged") between y0 and y1, cut to the icon's outline. Small icons get
// one band with a bright edge instead, as tile seams would be single pixels of noise.
void WallRow(C& c, const C::Sdf& outline, float y0, float y1, bool tiles) {
  const float s = static_cast<float>(c.width());
  const bool floor = y0 > s / 2;
  c.Fill(Intersect(outline, C::RoundRect(-s, y0, 3 * s, y1 - y0, 0)), kWallFill);
  if (!tiles) {
    float edge = std::max(1.0f, s / 24);
    c.Fill(Intersect(outline, C::RoundRect(-s, floor ? y0 : y1 - edge, 3 * s, edge, 0)), kWallEdge);
    return;
  }
  // The proportions of the game's 64-pixel tile: a 3-pixel bright edge inside a 5-pixel rim.
  const float tile = y1 - y0;
  const float edge = std::max(1.0f, tile * 3 / 64), rim = std::max(1.6f, tile * 5 / 64);
  for (float x = s / 2 - tile * 2; x < s; x += tile) {
    auto cell = C::RoundRect(x, y0, tile, tile, 0);
    c.Fill(Intersect(outline,
                     C::Subtract(cell, C::RoundRect(x + rim, y0 + rim, tile - 2 * rim, tile - 2 * rim, rim * 0.6f))),
           kWallRim);
    c.Fill(Intersect(outline, C::Subtract(cell, C::RoundRect(x + edge, y0 + edge, tile - 2 * edge, tile - 2 * edge,
                                                             edge * 0.6f))),
           kWallEdge);
  }
}

// The game's gravity button: a dark disc in a violet ring with one arrow up and one down.
void GravityButton(C& c, Vec2 at, float r) {
  c.Glow(at, r * 2.2f, Rgba{0.7f, 0.4f, 1, 0.45f}, 3);
  c.Fill(C::Circle(at, r), Rgba{0.15f, 0.2f, 0.35f, 1});
  c.Fill(C::Ring(at, r * 0.9f, r * 0.16f), kGravity);
  const Rgba arrow{0.95f, 0.8f, 1, 1};
  const float w = r * 0.36f, tip = r * 0.68f, base = r * 0.2f;
  c.Fill(C::Polygon({{at.x, at.y - tip}, {at.x + w, at.y - base}, {at.x - w, at.y - base}}), arrow);
  c.Fill(C::Polygon({{at.x, at.y + tip}, {at.x - w, at.y + base}, {at.x + w, at.y + base}}), arrow);
}

}  // namespace

TextureHandle AppIconPainter::Paint(int size) {
  if (size < 16 || size > 1024) throw std::invalid_argument("icon sizes run from 16 to 1024 pixels");
  const float s = static_cast<float>(size);
  const float k = s / 64;  // the icon is designed on a 64-pixel grid
  const bool tiles = size >= 32, details = size >= 48;
  C c(size, size);

  const float margin = std::max(0.5f, 2 * k);
  auto outline = C::RoundRect(margin, margin, s - 2 * margin, s - 2 * margin, 13 * k);
  c.FillShaded(outline, [&](Vec2 p) { return Mix(kDarkTop, kDarkBottom, Clamp01(p.y / s)); });
  // The faint cold light of a level, so the walls read in the dark.
  c.Pool({s / 2, s * 0.55f}, s * 0.6f, Rgba{0.55f, 0.65f, 1, 0.1f});

  const float floorY = 48 * k, ceilingY = 15 * k;
  WallRow(c, outline, floorY, floorY + 16 * k, tiles);
  WallRow(c, outline, ceilingY - 16 * k, ceilingY, tiles);

  // The player rests on the floor, its light spilling over the room.
  const float r = 9 * k;
  const Vec2 body{s * 0.45f, floorY - r};
  c.Glow(body, 27 * k, kGlow, 3.5f);
  if (details) {
    // A trail of dust behind the running player.
    for (int i = 0; i < 3; ++i) {
      float d = r + (4.5f + i * 5.0f) * k;
      c.Fill(C::Circle({body.x - d, floorY - (1.8f + i * 0.9f) * k}, (1.6f - i * 0.35f) * k),
             Rgba{0.5f, 0.8f, 1, 0.75f - i * 0.2f});
    }
    // Gravity may point up: the button that flips it, up ahead.
    GravityButton(c, {49 * k, 29 * k}, 6.5f * k);
  }
  c.Fill(C::Circle(body, r), kBody);
  if (size >= 22) c.Fill(C::Circle({body.x + 0.35f * r, body.y - 0.21f * r}, std::max(1.0f, 0.25f * r)), kEye);
  return c.ToTexture();
}

}  // namespace umb
