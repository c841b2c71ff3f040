/*
 * Draws a level from simple filled shapes instead of image files. DrawScene collects the looks and
 * tilemaps, sorts the looks, and sends them and the tiles through DrawShape. DrawShape asks
 * ShapeOf for the convex parts that belong to a sprite name, scales and transforms their corners
 * to the screen, and submits each part as triangles. Shapes are defined in a unit square centred
 * on 0, so the look's size alone sets their extent before the world transform.
 */
#include "level/level_preview_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "level/level_item_look.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/renderer2d.h"
#include "platform/tilemap/tilemap.h"

namespace umb {

namespace {

using Poly = std::vector<Vec2>;  // convex, in the unit square centred on 0

Poly Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
// The first point is not repeated at the end; with n = 20 the corners lie 18 degrees apart.
Poly Circle(float cx, float cy, float r, int n = 20) {
  Poly p;
  for (int i = 0; i < n; ++i) {
    float a = i * 6.2831853f / n;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return p;
}
Poly Tri(Vec2 a, Vec2 b, Vec2 c) { return {a, b, c}; }

// One convex piece of a shape. Pieces are drawn in list order, so later ones cover earlier ones.
struct Part {
  Poly poly;
  float shade;  // multiplies the look's colour
};

// Maps a sprite name to its pieces. Names ending in a slash here are matched as prefixes, the
// others must match in full.
std::vector<Part> ShapeOf(const std::string& s) {
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  auto starts = [&](const char* p) { return s.rfind(p, 0) == 0; };
  if (starts("Tiles/"))
    return {{Rect(-0.5f, -0.5f, 0.5f, 0.5f), 1}, {Tri({-0.5f, 0.5f}, {0.1f, 0.5f}, {-0.5f, -0.1f}), 1.6f}};
  if (s == "Items/Spike") return {{Tri({-0.45f, -0.5f}, {0.45f, -0.5f}, {0, 0.45f}), 1}};
  if (s == "Items/SpikeTrap")
    return {{Rect(-0.5f, -0.5f, 0.5f, -0.3f), 0.6f},
            {Tri({-0.5f, -0.3f}, {-0.17f, -0.3f}, {-0.33f, 0.4f}), 1},
            {Tri({-0.17f, -0.3f}, {0.17f, -0.3f}, {0, 0.45f}), 1},
            {Tri({0.17f, -0.3f}, {0.5f, -0.3f}, {0.33f, 0.4f}), 1}};
  if (s == "Items/RectEnemy") return {{Rect(-0.45f, -0.45f, 0.45f, 0.45f), 1}, {Rect(-0.2f, -0.2f, 0.2f, 0.2f), 0.4f}};
  if (s == "Items/Start") return {{Circle(0, 0, 0.48f), 0.5f}, {Circle(0, 0, 0.38f), 0.2f}};
  if (s == "Items/PlayerFigure") return {{Circle(0, 0, 0.5f), 1}, {Circle(0.15f, 0.12f, 0.1f), 0.2f}};
  if (s == "Items/GravityButton")
    return {{Rect(-0.4f, -0.5f, 0.4f, -0.3f), 1}, {Rect(-0.2f, -0.3f, 0.2f, -0.15f), 1.4f}};
  if (s == "Items/Goal") return {{Circle(0, 0, 0.5f), 1}, {Circle(0, 0, 0.32f), 0.3f}, {Circle(0, 0, 0.15f), 1.5f}};
  if (s == "Items/Checkpoint")
    return {{Rect(-0.3f, -0.5f, -0.2f, 0.45f), 0.7f}, {Tri({-0.2f, 0.45f}, {0.4f, 0.25f}, {-0.2f, 0.05f}), 1}};
  if (s == "Items/MovingPlatform") return {{Rect(-0.5f, -0.25f, 0.5f, 0.25f), 1}, {Circle(0, 0, 0.1f), 0.3f}};
  if (s == "Items/Jumper")
    return {{Rect(-0.45f, -0.5f, 0.45f, -0.3f), 0.8f}, {Tri({-0.3f, -0.25f}, {0.3f, -0.25f}, {0, 0.35f}), 1.2f}};
  if (s == "Items/Key")
    return {{Circle(-0.2f, 0, 0.2f), 1}, {Rect(-0.05f, -0.06f, 0.45f, 0.06f), 1}, {Rect(0.3f, -0.2f, 0.38f, 0), 1}};
  if (s == "Items/Door") return {{Rect(-0.35f, -0.5f, 0.35f, 0.5f), 1}, {Circle(0.2f, 0, 0.06f), 0.3f}};
  if (s == "Items/GravityChanger")
    return {{Rect(-0.5f, -0.5f, 0.5f, 0.5f), 0.35f},
            {Tri({-0.3f, 0.05f}, {0.3f, 0.05f}, {0, 0.45f}), 1},
            {Tri({-0.3f, -0.05f}, {0.3f, -0.05f}, {0, -0.45f}), 1}};
  if (s == "Items/Teleport") return {{Circle(0, 0, 0.5f), 1}, {Circle(0, 0, 0.3f), 0.25f}};
  if (s == "Items/MoveTrigger") return {{Rect(-0.5f, -0.5f, 0.5f, 0.5f), 1}};
  if (s == "Items/Light") return {{Circle(0, 0, 0.5f, 32), 0.5f}, {Circle(0, 0, 0.2f, 24), 1}};
  if (starts("Backgrounds/")) return {{Rect(-0.5f, -0.5f, 0.5f, 0.5f), 1}};
  // The star is two crossed diamonds, because a single star outline would not be convex and could
  // not be filled as a fan.
  if (starts("Decorations/"))
    return {{{{0, 0.5f}, {0.2f, 0}, {0, -0.5f}, {-0.2f, 0}}, 1}, {{{0.5f, 0}, {0, 0.2f}, {-0.5f, 0}, {0, -0.2f}}, 1}};
  // An unknown name still shows, as a plain full square.
  return {{Rect(-0.5f, -0.5f, 0.5f, 0.5f), 1}};
}

// Shades above 1 brighten, so channels are capped at 1 while alpha is kept: (0.35, 0.45, 0.75) at
// 1.6 becomes (0.56, 0.72, 1).
Rgba Shade(Rgba c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Background looks are a deep colour per index, so that each choice shows.
Rgba BackgroundColor(const std::string& s) {
  static const Rgba colors[] = {{0.04f, 0.05f, 0.12f, 1}, {0.08f, 0.03f, 0.1f, 1},  {0.02f, 0.08f, 0.08f, 1},
                                {0.1f, 0.06f, 0.03f, 1},  {0.03f, 0.03f, 0.03f, 1}, {0.05f, 0.09f, 0.04f, 1}};
  // Only the last character counts: a name ending in 3 takes entry 3, one ending in 12 takes entry
  // 2, and a letter falls back to entry 0.
  int n = s.empty() ? 0 : (s.back() - '0');
  return colors[(n >= 0 && n < 6) ? n : 0];
}

// Indexed by tile id in DrawTilemap.
const Rgba kWallColors[] = {{0.35f, 0.45f, 0.75f, 1}, {0.55f, 0.35f, 0.7f, 1}, {0.3f, 0.6f, 0.5f, 1}};

}  // namespace

void LevelPreviewPainter::DrawShape(Renderer2D& r, const std::string& sprite, const Affine2D& world, Vec2 size,
                                    Rgba color, const WorldView& view) {
  // Replaces the caller's colour entirely, alpha included.
  if (sprite.rfind("Backgrounds/", 0) == 0) color = BackgroundColor(sprite);
  BlendMode blend = sprite == "Items/Light" ? BlendMode::Additive : BlendMode::Normal;
  for (const Part& part : ShapeOf(sprite)) {
    std::vector<Vertex2D> v;
    Rgba c = Shade(color, part.shade);
    // Size is applied before the world matrix, so the object's rotation and scale act on a shape
    // already in world units.
    for (Vec2 p : part.poly) v.push_back({view.ToScreen(world.Apply({p.x * size.x, p.y * size.y})), c, {}});
    std::vector<int> idx;
    // Fans out from corner 0: four corners give (0, 1, 2) and (0, 2, 3), and n corners give n - 2
    // triangles. This fills correctly only for convex pieces.
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    r.DrawGeometry({}, v, idx, blend);
  }
}

void LevelPreviewPainter::DrawTilemap(Renderer2D& r, const Tilemap& map, const WorldView& view) {
  Affine2D base = map.transform()->WorldMatrix();
  Vec2 cell = map.cellSize();
  map.ForEachTile([&](Vec2i c, std::uint32_t word) {
    float m[4];
    Tilemap::CellMatrix(word, m);
    // Shapes are centred on 0, so half a cell is added to place them in the middle of the cell.
    Vec2 centre = map.CellToLocal(c) + cell * 0.5f;
    Affine2D local{m[0], m[1], m[2], m[3], centre.x, centre.y};
    // The low 16 bits select the colour: word 0x00010002 gives id 2. Ids from 3 up use the first
    // colour.
    int id = static_cast<int>(word & 0xFFFFu);
    // The cell's own matrix applies first, then the map's.
    DrawShape(r, "Tiles/Wall", base * local, cell, kWallColors[(id >= 0 && id < 3) ? id : 0], view);
  });
}

void LevelPreviewPainter::DrawScene(Renderer2D& r, const WorldView& view) {
  std::vector<LevelItemLook*> looks = FindObjectsOfType<LevelItemLook>();
  std::vector<Tilemap*> maps = FindObjectsOfType<Tilemap>();
  // Stable, so looks with equal order keep the sequence in which they were found.
  std::stable_sort(looks.begin(), looks.end(),
                   [](const LevelItemLook* a, const LevelItemLook* b) { return a->sortingOrder < b->sortingOrder; });
  // Tiles sit between backgrounds (negative order) and items.
  std::size_t i = 0;
  // Relies on the sort and leaves `i` at the first look with order 0 or more. Orders 5, -1, 0
  // become -1, 0, 5: the first is drawn here, then the tiles, then the other two.
  for (; i < looks.size() && looks[i]->sortingOrder < 0; ++i)
    DrawShape(r, looks[i]->sprite, looks[i]->transform()->WorldMatrix(), looks[i]->size, looks[i]->color, view);
  for (Tilemap* m : maps) DrawTilemap(r, *m, view);
  // Carries on from the same `i`, so no look is drawn twice or skipped.
  for (; i < looks.size(); ++i)
    DrawShape(r, looks[i]->sprite, looks[i]->transform()->WorldMatrix(), looks[i]->size, looks[i]->color, view);
}

}  // namespace umb
