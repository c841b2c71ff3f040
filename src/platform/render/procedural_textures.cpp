/*
 * Paints built-in pictures in code and hands them out by name. Table maps a name to a maker and a
 * slice border; Get looks in Cache first and runs the maker only on a miss, so a picture is
 * painted when first asked for and then shared. Each maker draws on a fresh canvas from back to
 * front and returns its texture. Unknown names throw in Get and GetSprite, so Exists is the way to
 * ask beforehand.
 */
#include "platform/render/procedural_textures.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/render/procedural_canvas.h"

namespace umb {

namespace {
using C = ProceduralCanvas;
constexpr float kPi = 3.14159265f;

Rgba Mix(Rgba a, Rgba b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)}; }

const Rgba kWallFill{0.09f, 0.11f, 0.17f, 1};
const Rgba kWallEdge{0.45f, 0.75f, 1.0f, 1};
const Rgba kWhite{1, 1, 1, 1};

TextureHandle MakeGlow() {
  C c(128, 128);
  // At half the radius this glow is down to about 0.32 of its centre, while the Pool in MakeLight
  // still has 0.56.
  c.Glow({64, 64}, 64, kWhite, 4.5f);
  return c.ToTexture();
}

TextureHandle MakeLight() {
  C c(128, 128);
  c.Pool({64, 64}, 64, kWhite);
  return c.ToTexture();
}

TextureHandle MakeDisc() {
  C c(64, 64);
  c.Fill(C::Circle({32, 32}, 30), kWhite);
  return c.ToTexture();
}

TextureHandle MakeWall(int style) {
  C c(64, 64);
  // Outer pixel centres lie 0.5 inside this square and so get full coverage: the cell is painted
  // right to its border, without a faded seam between neighbours.
  auto full = C::RoundRect(0, 0, 64, 64, 0);
  switch (style) {
    case 0:  // solid: flat body, a faint rim so neighbouring cells still read
      c.FillShaded(full, [](Vec2 p) { return Mix(kWallFill, Rgba{0.13f, 0.16f, 0.24f, 1}, p.y / 64); });
      c.Fill(C::Subtract(full, C::RoundRect(1.5f, 1.5f, 61, 61, 0)), Rgba{0.2f, 0.26f, 0.38f, 1});
      break;
    case 1:  // edged: dark body with a bright glowing border
      c.Fill(full, kWallFill);
      c.Fill(C::Subtract(full, C::RoundRect(5, 5, 54, 54, 3)), Rgba{0.25f, 0.45f, 0.7f, 1});
      c.Fill(C::Subtract(full, C::RoundRect(3, 3, 58, 58, 2)), kWallEdge);
      break;
    case 2: {  // brick: two rows of offset bricks
      c.Fill(full, Rgba{0.05f, 0.06f, 0.1f, 1});
      const Rgba brick{0.16f, 0.19f, 0.3f, 1};
      for (int row = 0; row < 2; ++row) {
        float y = row * 32.0f + 2;
        // Half a brick to the left: the second row starts at -14, 18 and 50, so the canvas cuts
        // its outer bricks to 14 pixels each, and two cells side by side join them into one of 28.
        float shift = row == 0 ? 0 : -16;
        for (int i = 0; i < 3; ++i) c.Fill(C::RoundRect(shift + i * 32 + 2, y, 28, 28, 3), brick);
      }
      c.Fill(C::Subtract(full, C::RoundRect(1, 1, 62, 62, 0)), Rgba{0.3f, 0.4f, 0.6f, 1});
      break;
    }
    default:  // glass: see-through body with a thin bright frame and a highlight
      c.Fill(full, Rgba{0.4f, 0.7f, 1.0f, 0.18f});
      c.Fill(C::Subtract(full, C::RoundRect(2.5f, 2.5f, 59, 59, 2)), Rgba{0.6f, 0.85f, 1.0f, 0.9f});
      c.Fill(C::Capsule({14, 46}, {46, 14}, 2.5f), Rgba{1, 1, 1, 0.35f});
      break;
  }
  return c.ToTexture();
}

TextureHandle MakeSpikes() {
  C c(64, 64);
  for (int i = 0; i < 3; ++i) {
    float x0 = 2 + i * 20.0f;
    // The three spikes stand side by side, 2 to 22, 22 to 42 and 42 to 62; red is reached 40
    // pixels below the tip.
    c.FillShaded(C::Polygon({{x0, 62}, {x0 + 10, 10}, {x0 + 20, 62}}), [](Vec2 p) {
      return Mix(Rgba{1, 0.9f, 0.9f, 1}, Rgba{0.85f, 0.15f, 0.2f, 1}, Clamp01((p.y - 10) / 40));
    });
  }
  c.Fill(C::RoundRect(0, 58, 64, 6, 1), Rgba{0.5f, 0.1f, 0.15f, 1});
  return c.ToTexture();
}

TextureHandle MakeKey() {
  C c(64, 64);
  const Rgba gold{1, 0.82f, 0.3f, 1};
  c.Fill(C::Ring({20, 32}, 11, 6), gold);
  // Starts at 28, the inner edge of the ring (20 + 8), so shaft and ring overlap without a gap.
  c.Fill(C::RoundRect(28, 29, 32, 6, 2), gold);
  c.Fill(C::RoundRect(48, 33, 5, 10, 1), gold);
  c.Fill(C::RoundRect(40, 33, 5, 7, 1), gold);
  c.Fill(C::Circle({17, 29}, 2.5f), Rgba{1, 1, 0.9f, 0.8f});
  return c.ToTexture();
}

TextureHandle MakeDoor() {
  C c(64, 64);
  c.Fill(C::RoundRect(2, 0, 60, 64, 4), Rgba{0.55f, 0.35f, 0.12f, 1});
  c.Fill(C::RoundRect(8, 6, 48, 52, 3), Rgba{0.33f, 0.2f, 0.08f, 1});
  for (int i = 0; i < 3; ++i) c.Fill(C::RoundRect(8, 18.0f + i * 14, 48, 2, 1), Rgba{0.55f, 0.35f, 0.12f, 1});
  c.Fill(C::Union(C::Circle({32, 30}, 5), C::Polygon({{29, 32}, {35, 32}, {37, 44}, {27, 44}})), Rgba{1, 0.82f, 0.3f, 1});
  return c.ToTexture();
}

TextureHandle MakePortal() {
  C c(128, 128);
  c.Glow({64, 64}, 62, Rgba{0.6f, 0.3f, 1.0f, 0.8f}, 3);
  c.Fill(C::Ring({64, 64}, 44, 8), Rgba{0.75f, 0.5f, 1, 1});
  c.Fill(C::Ring({64, 64}, 44, 3), Rgba{1, 0.95f, 1, 1});
  for (int i = 0; i < 3; ++i) {
    float a = i * 120.0f;
    c.Fill(C::Arc({64, 64}, 30, 4, a, a + 70), Rgba{0.4f, 0.9f, 1, 0.9f});
  }
  return c.ToTexture();
}

// Corners alternate between the outer and inner radius, 180 / points degrees apart (36 for five
// points). Since y grows downwards the sine is subtracted, and a turn of 90 puts the first tip at
// the top.
C::Sdf StarShape(Vec2 c, float outer, float inner, int points, float turn = 90) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 == 0 ? outer : inner;
    float a = (turn + i * 180.0f / points) * kPi / 180;
    v.push_back({c.x + std::cos(a) * r, c.y - std::sin(a) * r});
  }
  return C::Polygon(v);
}

TextureHandle MakeGoal() {
  C c(128, 128);
  c.Glow({64, 64}, 64, Rgba{0.4f, 1, 0.6f, 0.9f}, 3);
  c.Fill(C::Ring({64, 64}, 40, 5), Rgba{0.6f, 1, 0.75f, 1});
  c.Fill(StarShape({64, 64}, 28, 12, 5), Rgba{1, 1, 0.85f, 1});
  return c.ToTexture();
}

TextureHandle MakeCheckpoint() {
  C c(64, 64);
  c.Fill(C::RoundRect(14, 6, 5, 56, 2), Rgba{0.8f, 0.85f, 0.95f, 1});
  c.FillShaded(C::Polygon({{19, 8}, {56, 18}, {19, 30}}), [](Vec2 p) {
    return Mix(Rgba{0.3f, 1, 0.9f, 1}, Rgba{0.1f, 0.6f, 0.9f, 1}, Clamp01((p.x - 19) / 37));
  });
  c.Fill(C::RoundRect(6, 58, 22, 5, 2), Rgba{0.6f, 0.65f, 0.75f, 1});
  return c.ToTexture();
}

TextureHandle MakeArrow() {
  C c(64, 64);
  c.Fill(C::Union(C::RoundRect(6, 25, 34, 14, 3), C::Polygon({{36, 10}, {60, 32}, {36, 54}})), kWhite);
  return c.ToTexture();
}

TextureHandle MakeJumper() {
  C c(64, 64);
  c.Fill(C::RoundRect(2, 48, 60, 14, 4), Rgba{0.2f, 0.6f, 0.35f, 1});
  c.Fill(C::RoundRect(6, 44, 52, 6, 3), Rgba{0.5f, 1, 0.6f, 1});
  for (int i = 0; i < 2; ++i) {
    float y = 12.0f + i * 14;
    // One union per chevron paints the peak once; two separate strokes at alpha 0.7 would build up
    // to 0.91 where they overlap.
    c.Fill(C::Union(C::Capsule({18, y + 12}, {32, y}, 3), C::Capsule({32, y}, {46, y + 12}, 3)),
           Rgba{0.6f, 1, 0.7f, i == 0 ? 0.7f : 1.0f});
  }
  return c.ToTexture();
}

TextureHandle MakeGravityButton() {
  C c(64, 64);
  c.Fill(C::Circle({32, 32}, 28), Rgba{0.15f, 0.2f, 0.35f, 1});
  c.Fill(C::Ring({32, 32}, 26, 4), Rgba{0.9f, 0.6f, 1, 1});
  c.Fill(C::Polygon({{32, 12}, {42, 26}, {22, 26}}), Rgba{0.95f, 0.8f, 1, 1});
  c.Fill(C::Polygon({{32, 52}, {22, 38}, {42, 38}}), Rgba{0.95f, 0.8f, 1, 1});
  return c.ToTexture();
}

TextureHandle MakeStar() {
  C c(64, 64);
  // The centre sits 2 pixels low because the upper tip reaches 30 above it but the lower tips only
  // about 24 below.
  c.Fill(StarShape({32, 34}, 30, 13, 5), kWhite);
  return c.ToTexture();
}

TextureHandle MakeOrb() {
  C c(64, 64);
  c.Glow({32, 32}, 32, Rgba{1, 1, 1, 0.6f}, 3);
  c.FillShaded(C::Circle({32, 32}, 16), [](Vec2 p) {
    // Shading is centred up and left of the orb's middle, at 27 instead of 32, as if lit from
    // there.
    float t = Clamp01(std::sqrt((p.x - 27) * (p.x - 27) + (p.y - 27) * (p.y - 27)) / 20);
    return Mix(kWhite, Rgba{0.8f, 0.8f, 0.85f, 1}, t);
  });
  return c.ToTexture();
}

// The body is inset by half a pixel, so its straight edges pass through the outer pixel centres at
// half coverage. Both corner arcs of the outline share a centre 18.5 pixels in (0.5 + 18 and 4.5 +
// 14), which keeps its thickness even; the 20-pixel slice borders in Table hold these corners
// whole.
TextureHandle MakeUiRounded(bool outline) {
  C c(64, 64);
  auto body = C::RoundRect(0.5f, 0.5f, 63, 63, 18);
  if (outline) c.Fill(C::Subtract(body, C::RoundRect(4.5f, 4.5f, 55, 55, 14)), kWhite);
  else c.Fill(body, kWhite);
  return c.ToTexture();
}

TextureHandle MakeUiCircle(bool ring) {
  C c(128, 128);
  if (ring) c.Fill(C::Ring({64, 64}, 58, 8), kWhite);
  else c.Fill(C::Circle({64, 64}, 62), kWhite);
  return c.ToTexture();
}

// An unmatched name gives an empty transparent picture, not an error; a new icon needs a branch
// here and a row in Table.
TextureHandle MakeIcon(const std::string& which) {
  C c(64, 64);
  if (which == "play") {
    c.Fill(C::Polygon({{20, 12}, {52, 32}, {20, 52}}), kWhite);
  } else if (which == "pause") {
    c.Fill(C::RoundRect(16, 12, 11, 40, 3), kWhite);
    c.Fill(C::RoundRect(37, 12, 11, 40, 3), kWhite);
  } else if (which == "home") {
    c.Fill(C::Polygon({{32, 8}, {58, 30}, {6, 30}}), kWhite);
    c.Fill(C::RoundRect(13, 28, 38, 28, 2), kWhite);
    c.Erase(C::RoundRect(27, 38, 10, 18, 2));
  } else if (which == "back") {
    c.Fill(C::Union(C::Capsule({14, 32}, {32, 14}, 4.5f), C::Capsule({14, 32}, {32, 50}, 4.5f)), kWhite);
    c.Fill(C::Capsule({14, 32}, {52, 32}, 4.5f), kWhite);
  } else if (which == "restart") {
    // Runs 300 degrees from 120 round to 60, leaving a gap at the top; the arrowhead sits at the
    // 120-degree end.
    c.Fill(C::Arc({32, 34}, 19, 8, 120, 420), kWhite);
    c.Fill(C::Polygon({{14, 6}, {30, 20}, {10, 26}}), kWhite);
  } else if (which == "lock") {
    c.Fill(C::Arc({32, 26}, 12, 6, 0, 180), kWhite);
    c.Fill(C::RoundRect(18, 24, 6, 8, 0), kWhite);
    c.Fill(C::RoundRect(40, 24, 6, 8, 0), kWhite);
    c.Fill(C::RoundRect(12, 30, 40, 28, 5), kWhite);
    c.Erase(C::Union(C::Circle({32, 41}, 4), C::RoundRect(30, 41, 4, 9, 1)));
  } else if (which == "settings") {
    std::vector<Vec2> gear;
    for (int i = 0; i < 32; ++i) {
      float a = i * 2 * kPi / 32;
      // Two corners out, two corners in: 32 corners make 8 teeth with flat tops.
      float r = (i / 2) % 2 == 0 ? 28.0f : 21.0f;
      gear.push_back({32 + std::cos(a) * r, 32 - std::sin(a) * r});
    }
    c.Fill(C::Polygon(gear), kWhite);
    c.Erase(C::Circle({32, 32}, 9));
  }
  return c.ToTexture();
}

struct Entry {
  std::function<TextureHandle()> make;
  SliceBorder border;
};

// Holds makers, not pictures, so building it paints nothing. The map keeps names sorted, which
// fixes the order of Names and Preload.
const std::map<std::string, Entry>& Table() {
  static const std::map<std::string, Entry> table = {
      {"glow", {MakeGlow, {}}},
      {"light", {MakeLight, {}}},
      {"disc", {MakeDisc, {}}},
      {"wall_solid", {[] { return MakeWall(0); }, {}}},
      {"wall_edged", {[] { return MakeWall(1); }, {}}},
      {"wall_brick", {[] { return MakeWall(2); }, {}}},
      {"wall_glass", {[] { return MakeWall(3); }, {}}},
      {"spikes", {MakeSpikes, {}}},
      {"key", {MakeKey, {}}},
      {"door", {MakeDoor, {}}},
      {"portal", {MakePortal, {}}},
      {"goal", {MakeGoal, {}}},
      {"checkpoint", {MakeCheckpoint, {}}},
      {"arrow", {MakeArrow, {}}},
      {"jumper", {MakeJumper, {}}},
      {"gravity_button", {MakeGravityButton, {}}},
      {"star", {MakeStar, {}}},
      {"orb", {MakeOrb, {}}},
      {"ui_rounded", {[] { return MakeUiRounded(false); }, {20, 20, 20, 20}}},
      {"ui_rounded_outline", {[] { return MakeUiRounded(true); }, {20, 20, 20, 20}}},
      {"ui_circle", {[] { return MakeUiCircle(false); }, {}}},
      {"ui_ring", {[] { return MakeUiCircle(true); }, {}}},
      {"icon_play", {[] { return MakeIcon("play"); }, {}}},
      {"icon_pause", {[] { return MakeIcon("pause"); }, {}}},
      {"icon_home", {[] { return MakeIcon("home"); }, {}}},
      {"icon_back", {[] { return MakeIcon("back"); }, {}}},
      {"icon_restart", {[] { return MakeIcon("restart"); }, {}}},
      {"icon_lock", {[] { return MakeIcon("lock"); }, {}}},
      {"icon_settings", {[] { return MakeIcon("settings"); }, {}}},
  };
  return table;
}

// Shared by all callers and kept until the program ends. Get changes it without a lock, so calls
// must not overlap on several threads.
std::map<std::string, TextureHandle>& Cache() {
  static std::map<std::string, TextureHandle> cache;
  return cache;
}
}  // namespace

TextureHandle ProceduralTextures::Get(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto it = Table().find(name);
  if (it == Table().end()) throw std::out_of_range("no procedural texture named \"" + name + "\"");
  // The maker runs before cache[name] adds its entry (C++17 evaluates the right side of = first),
  // so one that throws leaves no empty handle behind.
  return cache[name] = it->second.make();
}

Sprite ProceduralTextures::GetSprite(const std::string& name) {
  Sprite s;
  s.texture = Get(name);
  // Get has already thrown for an unknown name, so at() finds the entry.
  s.border = Table().at(name).border;
  s.name = name;
  return s;
}

bool ProceduralTextures::Exists(const std::string& name) { return Table().count(name) != 0; }

std::vector<std::string> ProceduralTextures::Names() {
  std::vector<std::string> out;
  for (auto& [name, e] : Table()) out.push_back(name);
  return out;
}

// Paints what is still missing, so later calls to Get only look it up.
void ProceduralTextures::Preload() {
  for (auto& [name, e] : Table()) Get(name);
}

}  // namespace umb
