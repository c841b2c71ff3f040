#include "play/area_look.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "level/level_item_look.h"
#include "platform/engine/game_object.h"
#include "platform/render/procedural_canvas.h"
#include "platform/render/sprite_renderer.h"
#include "play/background_move_controller.h"

namespace umb {

namespace {

using C = ProceduralCanvas;

struct Palette {
  Rgba body, rim, accent;  // wall body, its edge, the area's bright colour (cracks, traces, studs)
  Rgba background, ambient, decoration, far;
};

// UMBRAFEN cold neon, ABADDON crimson brick, HARDER teal steel, DEADZONE amber rock, GRAVITY green glass, DOOR gold.
const std::array<Palette, AreaLook::kAreas> kPalettes = {{
    {{0.07f, 0.10f, 0.24f, 1}, {0.35f, 0.62f, 1.00f, 1}, {0.55f, 0.80f, 1.00f, 1}, {0.03f, 0.05f, 0.13f, 1},
     {0.55f, 0.65f, 1.00f, 1}, {0.55f, 0.75f, 1.00f, 1}, {0.60f, 0.80f, 1.00f, 1}},
    {{0.14f, 0.04f, 0.09f, 1}, {0.85f, 0.30f, 0.45f, 1}, {0.95f, 0.45f, 0.55f, 1}, {0.08f, 0.02f, 0.07f, 1},
     {1.00f, 0.50f, 0.70f, 1}, {1.00f, 0.45f, 0.65f, 1}, {0.90f, 0.35f, 0.55f, 1}},
    {{0.08f, 0.19f, 0.21f, 1}, {0.45f, 0.85f, 0.85f, 1}, {0.75f, 0.95f, 0.95f, 1}, {0.02f, 0.08f, 0.09f, 1},
     {0.50f, 0.95f, 0.90f, 1}, {0.50f, 1.00f, 0.90f, 1}, {0.40f, 0.90f, 0.85f, 1}},
    {{0.12f, 0.09f, 0.07f, 1}, {0.55f, 0.38f, 0.24f, 1}, {1.00f, 0.62f, 0.20f, 1}, {0.07f, 0.04f, 0.02f, 1},
     {1.00f, 0.70f, 0.45f, 1}, {1.00f, 0.65f, 0.30f, 1}, {1.00f, 0.55f, 0.25f, 1}},
    {{0.05f, 0.22f, 0.12f, 0.75f}, {0.40f, 1.00f, 0.55f, 1}, {0.65f, 1.00f, 0.60f, 1}, {0.02f, 0.07f, 0.04f, 1},
     {0.55f, 1.00f, 0.65f, 1}, {0.55f, 1.00f, 0.60f, 1}, {0.45f, 1.00f, 0.55f, 1}},
    {{0.16f, 0.11f, 0.04f, 1}, {0.95f, 0.75f, 0.30f, 1}, {1.00f, 0.88f, 0.50f, 1}, {0.07f, 0.05f, 0.01f, 1},
     {1.00f, 0.85f, 0.55f, 1}, {1.00f, 0.85f, 0.45f, 1}, {1.00f, 0.80f, 0.40f, 1}},
}};

int Clamped(int area) { return std::clamp(area, 0, AreaLook::kAreas - 1); }

Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// A line of round-ended segments through the points (cracks, circuit traces).
C::Sdf Path(const std::vector<Vec2>& p, float width) {
  C::Sdf all = C::Capsule(p[0], p[1], width);
  for (std::size_t i = 2; i < p.size(); ++i) all = C::Union(all, C::Capsule(p[i - 1], p[i], width));
  return all;
}

TextureHandle PaintWall(int area, int kind) {
  const Palette& p = kPalettes[static_cast<std::size_t>(area)];
  // The second look of an area trades its edge for its accent; the decorative one is a faint copy.
  const Rgba body = kind == 1 ? Shade(p.body, 1.35f) : p.body;
  const Rgba rim = kind == 1 ? p.accent : p.rim;
  C c(64, 64);
  auto full = C::RoundRect(0, 0, 64, 64, 0);
  auto edge = [](float w) { return C::Subtract(C::RoundRect(0, 0, 64, 64, 0), C::RoundRect(w, w, 64 - 2 * w, 64 - 2 * w, 1)); };
  switch (area) {
    case 0:  // neon frame: a filled body (it still reads when drawn small) inside a glowing edge and an inner line
      c.FillShaded(full, [&](Vec2 q) { return Shade(body, 1.25f - 0.4f * q.y / 64); });
      c.Fill(edge(3), rim);
      c.Fill(C::Subtract(C::RoundRect(8, 8, 48, 48, 3), C::RoundRect(9.5f, 9.5f, 45, 45, 2.5f)), WithAlpha(p.accent, 0.45f));
      break;
    case 1: {  // brick: two courses of offset bricks with a lit top on each
      c.Fill(full, Shade(body, 0.6f));
      for (int row = 0; row < 2; ++row) {
        float y = row * 32.0f + 2, shift = row == 0 ? 0.0f : -16.0f;
        for (int i = 0; i < 3; ++i) {
          float x = shift + i * 32 + 2;
          c.FillShaded(C::RoundRect(x, y, 28, 28, 3), [&](Vec2 q) { return Mix(Shade(rim, 0.55f), body, (q.y - y) / 28); });
          c.Fill(C::Capsule({x + 4, y + 3}, {x + 24, y + 3}, 1.2f), WithAlpha(p.accent, 0.6f));
        }
      }
      c.Fill(edge(1.5f), Shade(rim, 0.7f));
      break;
    }
    case 2:  // steel plate: bevelled, riveted at the corners, a seam across
      c.FillShaded(full, [&](Vec2 q) { return Shade(body, 1.5f - 0.8f * (q.x + q.y) / 128); });
      c.Fill(C::Subtract(full, C::RoundRect(0, 3, 61, 61, 0)), Shade(rim, 0.9f));
      c.Fill(C::Subtract(full, C::RoundRect(3, 0, 61, 61, 0)), Shade(rim, 0.55f));
      c.Fill(C::Subtract(full, C::RoundRect(0, 0, 61, 61, 0)), Shade(body, 0.45f));
      for (Vec2 r : {Vec2{10, 10}, Vec2{54, 10}, Vec2{10, 54}, Vec2{54, 54}}) c.Fill(C::Circle(r, 3.5f), p.accent);
      c.Fill(C::Capsule({18, 32}, {46, 32}, 1), WithAlpha(rim, 0.5f));
      break;
    case 3:  // rock: dark stone with glowing cracks and a few specks
      c.FillShaded(full, [&](Vec2 q) { return Shade(body, 1.2f - 0.3f * q.y / 64); });
      c.Fill(Path({{8, 0}, {22, 20}, {17, 38}, {30, 64}}, 1.4f), p.accent);
      c.Fill(Path({{40, 0}, {46, 16}, {64, 24}}, 1.2f), WithAlpha(p.accent, 0.85f));
      c.Fill(Path({{22, 20}, {44, 34}, {52, 64}}, 1.0f), WithAlpha(p.accent, 0.6f));
      for (Vec2 s : {Vec2{50, 48}, Vec2{10, 52}, Vec2{36, 10}}) c.Fill(C::Circle(s, 1.6f), WithAlpha(rim, 0.8f));
      c.Fill(edge(1.5f), Shade(rim, 0.6f));
      break;
    case 4:  // glass: a see-through green pane with a bright frame and circuit traces
      c.Fill(full, body);
      c.Fill(edge(2.5f), rim);
      c.Fill(Path({{10, 18}, {30, 18}, {30, 44}, {54, 44}}, 1.3f), WithAlpha(p.accent, 0.9f));
      c.Fill(Path({{44, 10}, {44, 28}}, 1.3f), WithAlpha(p.accent, 0.7f));
      for (Vec2 d : {Vec2{10, 18}, Vec2{54, 44}, Vec2{44, 10}}) c.Fill(C::Circle(d, 3), p.accent);
      break;
    default:  // gold panel: bronze inside a gold edge and an inset frame, a stud in the middle
      c.Fill(full, body);
      c.Fill(edge(3), rim);
      c.Fill(C::Subtract(C::RoundRect(10, 10, 44, 44, 4), C::RoundRect(13, 13, 38, 38, 3)), Shade(rim, 0.8f));
      c.Fill(C::Polygon({{32, 24}, {40, 32}, {32, 40}, {24, 32}}), p.accent);
      break;
  }
  if (kind == 2) {
    // Decorative cells: the same picture, faded, so they read as background, not as floor.
    std::vector<std::uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        Rgba q = c.At(x, y);
        std::uint8_t* o = &px[(static_cast<std::size_t>(y) * 64 + x) * 4];
        o[0] = static_cast<std::uint8_t>(std::lround(std::clamp(q.r, 0.0f, 1.0f) * 255));
        o[1] = static_cast<std::uint8_t>(std::lround(std::clamp(q.g, 0.0f, 1.0f) * 255));
        o[2] = static_cast<std::uint8_t>(std::lround(std::clamp(q.b, 0.0f, 1.0f) * 255));
        o[3] = static_cast<std::uint8_t>(std::lround(std::clamp(q.a * 0.4f, 0.0f, 1.0f) * 255));
      }
    return TextureHandle::Create(64, 64, std::move(px));
  }
  return c.ToTexture();
}

Sprite ToSprite(const C& c) {
  Sprite s;
  s.texture = c.ToTexture();
  s.pixelsPerUnit = 100;
  return s;
}

// The eight decorations, 128 pixels square, white on clear.
Sprite PaintDecoration(int index) {
  const Rgba w{1, 1, 1, 1}, soft{1, 1, 1, 0.45f};
  C c(128, 128);
  const Vec2 m{64, 64};
  switch (index) {
    case 0:  // crystal cluster
      c.Fill(C::Polygon({{64, 8}, {80, 60}, {64, 120}, {48, 60}}), w);
      c.Fill(C::Polygon({{30, 40}, {44, 78}, {36, 118}, {22, 80}}), soft);
      c.Fill(C::Polygon({{98, 46}, {108, 84}, {94, 120}, {84, 82}}), soft);
      break;
    case 1:  // crescent
      c.Fill(C::Subtract(C::Circle(m, 50), C::Circle({86, 48}, 44)), w);
      break;
    case 2: {  // spiral
      C::Sdf s = C::Arc(m, 10, 5, 0, 180);
      for (int i = 1; i < 6; ++i) s = C::Union(s, C::Arc(m + Vec2{i % 2 ? 4.0f : 0.0f, 0}, 10.0f + i * 9, 5, i % 2 ? 180.0f : 0.0f, i % 2 ? 360.0f : 180.0f));
      c.Fill(s, w);
      break;
    }
    case 3: {  // gear
      C::Sdf g = C::Ring(m, 36, 14);
      for (int i = 0; i < 8; ++i) {
        float a = i * 3.14159265f / 4;
        Vec2 d{std::cos(a), std::sin(a)};
        g = C::Union(g, C::Capsule(m + d * 40, m + d * 52, 8));
      }
      c.Fill(g, w);
      c.Fill(C::Circle(m, 10), soft);
      break;
    }
    case 4:  // lantern: a cap, a glowing body, a ring to hang it by
      c.Glow(m + Vec2{0, 8}, 60, {1, 1, 1, 0.5f});
      c.Fill(C::Ring({64, 14}, 9, 4), w);
      c.Fill(C::RoundRect(44, 24, 40, 10, 3), w);
      c.Fill(C::RoundRect(40, 36, 48, 62, 10), soft);
      c.Fill(C::Subtract(C::RoundRect(40, 36, 48, 62, 10), C::RoundRect(46, 42, 36, 50, 7)), w);
      c.Fill(C::RoundRect(46, 100, 36, 10, 3), w);
      break;
    case 5:  // broken column
      c.Fill(C::RoundRect(30, 108, 68, 14, 3), w);
      c.Fill(C::Polygon({{40, 108}, {88, 108}, {88, 40}, {72, 30}, {60, 44}, {40, 34}}), soft);
      for (float x : {50.0f, 64.0f, 78.0f}) c.Fill(C::Capsule({x, 50}, {x, 102}, 2), w);
      break;
    case 6:  // chain of three links
      for (int i = 0; i < 3; ++i) {
        Vec2 a{28.0f + i * 34, 50.0f + (i % 2) * 28}, b{a.x + 22, a.y};
        c.Fill(C::Subtract(C::Capsule(a, b, 16), C::Capsule(a, b, 9)), i == 1 ? w : soft);
      }
      break;
    default:  // rune circle
      c.Fill(C::Ring(m, 52, 4), w);
      c.Fill(C::Subtract(C::Polygon({{64, 22}, {100, 86}, {28, 86}}), C::Polygon({{64, 36}, {88, 80}, {40, 80}})), soft);
      for (Vec2 d : {Vec2{64, 96}, Vec2{34, 44}, Vec2{94, 44}}) c.Fill(C::Circle(d, 5), w);
      break;
  }
  return ToSprite(c);
}

// The shape each area's far layer repeats, 128 pixels, white.
Sprite PaintFarShape(int area) {
  C c(128, 128);
  const Vec2 m{64, 64};
  switch (area) {
    case 0:  // a star: a point of light with a cross of rays
      c.Glow(m, 30, {1, 1, 1, 1});
      c.Fill(C::Union(C::Capsule({64, 20}, {64, 108}, 1.5f), C::Capsule({20, 64}, {108, 64}, 1.5f)), {1, 1, 1, 0.6f});
      break;
    case 1:  // a spire
      c.Fill(C::Polygon({{64, 2}, {78, 60}, {72, 60}, {86, 126}, {42, 126}, {56, 60}, {50, 60}}), {1, 1, 1, 1});
      break;
    case 2:  // a great gear
      return PaintDecoration(3);
    case 3:  // a drifting rock
      c.Fill(C::Polygon({{30, 40}, {60, 18}, {100, 34}, {112, 76}, {84, 108}, {40, 100}, {18, 70}}), {1, 1, 1, 1});
      break;
    case 4:  // an orbit with its moon
      c.Fill(C::Ring(m, 54, 2.5f), {1, 1, 1, 1});
      c.Fill(C::Circle({102, 40}, 9), {1, 1, 1, 1});
      break;
    default:  // an arch
      c.Fill(C::Subtract(C::Union(C::RoundRect(20, 50, 88, 76, 0), C::Circle({64, 50}, 44)),
                         C::Union(C::RoundRect(36, 56, 56, 72, 0), C::Circle({64, 56}, 28))),
             {1, 1, 1, 1});
      break;
  }
  return ToSprite(c);
}

// Small deterministic random numbers for placing the far layer.
struct Lcg {
  unsigned state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>((state >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
  }
};

}  // namespace

int AreaLook::Of(GameObject* level) {
  if (!level) return 0;
  for (LevelItemLook* look : level->GetComponentsInChildren<LevelItemLook>(true)) {
    const std::string& s = look->sprite;
    if (s.rfind("Backgrounds/", 0) != 0 || s.empty()) continue;
    int n = s.back() - '0';
    return n >= 0 && n < kAreas ? n : 0;
  }
  return 0;
}

const TextureHandle& AreaLook::Wall(int area, int kind) {
  static std::array<std::array<TextureHandle, 3>, kAreas> cache;
  TextureHandle& t = cache[static_cast<std::size_t>(Clamped(area))][static_cast<std::size_t>(std::clamp(kind, 0, 2))];
  if (!t.valid()) t = PaintWall(Clamped(area), std::clamp(kind, 0, 2));
  return t;
}

Rgba AreaLook::SmallWallColor(int area, int kind) {
  const Palette& p = kPalettes[static_cast<std::size_t>(Clamped(area))];
  Rgba c = Mix(p.body, kind == 1 ? p.accent : p.rim, 0.75f);
  c.a = kind == 2 ? 0.4f : 1;
  return c;
}

Rgba AreaLook::BackgroundColor(int area) { return kPalettes[static_cast<std::size_t>(Clamped(area))].background; }
Rgba AreaLook::AmbientColor(int area) { return kPalettes[static_cast<std::size_t>(Clamped(area))].ambient; }
Rgba AreaLook::DecorationTint(int area) { return kPalettes[static_cast<std::size_t>(Clamped(area))].decoration; }

const Sprite& AreaLook::Decoration(int index) {
  static std::array<Sprite, kDecorations> cache;
  Sprite& s = cache[static_cast<std::size_t>(std::clamp(index, 0, kDecorations - 1))];
  if (!s.valid()) s = PaintDecoration(std::clamp(index, 0, kDecorations - 1));
  return s;
}

void AreaLook::AddFarLayer(GameObject* level, int area, const BoundsBox& bounds, unsigned seed) {
  if (!level) return;
  area = Clamped(area);
  static std::array<Sprite, kAreas> shapes;
  Sprite& shape = shapes[static_cast<std::size_t>(area)];
  if (!shape.valid()) shape = PaintFarShape(area);
  const Rgba tint = kPalettes[static_cast<std::size_t>(area)].far;

  GameObject* layer = GameObject::Create("FarLayer", level->transform());
  layer->transform()->setPosition({0, 0, 8});
  // Six tenths of the camera's travel: the layer drifts by at under half the level's speed, far behind it.
  layer->AddComponent<BackgroundMoveController>()->cameraRatio = -0.6f;
  // Over the level and one view around it: what the drifting layer can bring into view.
  Vec3 mn = bounds.min() - Vec3{7, 4, 0}, mx = bounds.max() + Vec3{7, 4, 0};
  Vec3 size = mx - mn;
  Lcg rng{seed * 2654435761u + static_cast<unsigned>(area)};
  // Stars are many and small; the other shapes few and large.
  const int count = std::clamp(static_cast<int>(size.x * size.y / (area == 0 ? 4.0f : 30.0f)), 6, area == 0 ? 260 : 60);
  for (int i = 0; i < count; ++i) {
    GameObject* o = GameObject::Create("Far", layer->transform());
    float x = mn.x + rng.Next() * size.x, y = mn.y + rng.Next() * size.y;
    float scale = area == 0 ? 0.15f + rng.Next() * 0.35f : 1.2f + rng.Next() * 2.2f;
    o->transform()->setLocalPosition({x, y, 0});
    if (area != 1 && area != 5) o->transform()->setLocalEulerAngles({0, 0, rng.Next() * 360});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->setSprite(shape);
    r->setSize(Vec2{1.28f, 1.28f} * scale);
    float alpha = area == 0 ? 0.35f + rng.Next() * 0.45f : area == 3 ? 0.035f + rng.Next() * 0.05f : 0.06f + rng.Next() * 0.07f;
    r->setColor(WithAlpha(tint, alpha));
    r->setAdditive(true);
    // Light of its own: the darkness does not reach a scene this far away, but it stays faint.
    r->setLit(false);
    r->setSortingLayerName("Background");
    r->setSortingOrder(-90);
  }
}

}  // namespace umb
