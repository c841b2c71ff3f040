/*
 * Adds renderers, lights and particle systems to level objects that carry only data about their
 * look. Dress walks a level, gives each tilemap a TilemapView, then dresses looks and hazards;
 * DressPiece does the last two steps for a single object. Components or marker children already
 * present show that a piece is done, so repeated passes over a level add nothing twice. The wall
 * view draws its cells itself on each Draw, while the other helpers configure components once and
 * leave the drawing to them.
 */
#include "play/level_view.h"

#include <algorithm>
#include <cmath>

#include "level/level_item_look.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_context.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/tilemap/tilemap.h"
#include "play/area_look.h"
#include "play/level_object_hooks.h"
#include "play/play_tuning.h"

namespace umb {

namespace {

// Below this many pixels a side, a wall cell is drawn as a flat block of the area's colour.
constexpr float kSmallCellPixels = 14;

// Only the last character counts: a name ending in 3 gives 3, one ending in 12 gives 2, and an
// empty name or one without a final digit gives 0.
int TrailingIndex(const std::string& s) {
  int n = s.empty() ? 0 : s.back() - '0';
  return n >= 0 && n <= 9 ? n : 0;
}

// An opaque white square built on the first call. Four pixels at 4 pixels per unit make it one
// unit wide, and white lets the renderer's colour show unchanged.
Sprite Plain() {
  static Sprite s = [] {
    Sprite p;
    p.texture = TextureHandle::Create(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
    p.pixelsPerUnit = 4;
    return p;
  }();
  return s;
}

// Pictures that do not glow come out lit; callers that want them at full colour in the dark call
// setLit(false) on the returned renderer.
SpriteRenderer* AddPicture(GameObject* o, const std::string& name, Rgba color, Vec2 size, bool glow) {
  auto* r = o->AddComponent<SpriteRenderer>();
  r->setSprite(ProceduralTextures::GetSprite(name));
  r->setColor(color);
  r->setSize(size);
  r->setAdditive(glow);
  // Glows are light themselves: drawn over the darkness.
  r->setLit(!glow);
  return r;
}

// The sprite name decides what is added, and a name outside these three kinds gets nothing. The
// component checks make a second call on the same look harmless.
void DressLook(LevelItemLook* look, int area) {
  GameObject* o = look->gameObject();
  const std::string& s = look->sprite;
  if (s == "Items/Light") {
    if (o->GetComponent<Light2D>()) return;
    auto* light = o->AddComponent<Light2D>();
    light->color = {look->color.r, look->color.g, look->color.b, 1};
    // Half the longer side is the radius, so a 4 by 6 look reaches 3 units. Alpha serves as extra
    // strength: 0.5 gives an intensity of 1.1.
    light->radius = std::max(look->size.x, look->size.y) * 0.5f;
    light->intensity = 0.6f + look->color.a;
    return;
  }
  if (o->GetComponent<SpriteRenderer>()) return;
  if (s.rfind("Backgrounds/", 0) == 0) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->setSprite(Plain());
    // The remainder keeps the digit within the known areas, whatever the name ends in.
    r->setColor(AreaLook::BackgroundColor(TrailingIndex(s) % AreaLook::kAreas));
    r->setSize(look->size);
    r->setSortingLayerName("Background");
    r->setSortingOrder(-100);
    return;
  }
  if (s.rfind("Decorations/", 0) == 0) {
    // Each of the eight pictures its own, in the area's colour; faint and unlit, a glow behind the level.
    Rgba tint = AreaLook::DecorationTint(area);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->setSprite(AreaLook::Decoration(TrailingIndex(s) % AreaLook::kDecorations));
    r->setColor({tint.r, tint.g, tint.b, look->color.a * 0.4f});
    r->setSize(look->size);
    r->setAdditive(true);
    r->setLit(false);
    r->setSortingLayerName("Background");
    return;
  }
}

}  // namespace

void DustBySpeed::Update() {
  auto* dust = GetComponent<ParticleSystem>();
  Rigidbody2D* body = GetComponentInParent<Rigidbody2D>();
  // The speed's absolute value makes running left raise as much dust as running right. At 6 units
  // a second the rate is 21 particles a second, which is still 3.5 per unit run.
  if (dust && body) dust->rateOverTime = particlesPerUnit * std::fabs(body->velocity().x);
}

BoundsBox TilemapView::bounds() const {
  // A map without tiles has no cell range to measure, so it reports a box of no size at the view's
  // position.
  if (!map || map->tileCount() == 0) return {transform()->position(), {0, 0, 0}};
  Affine2D m = map->transform()->WorldMatrix();
  Vec2 cell = map->cellSize();
  Vec2 lo = map->CellToLocal(map->boundsMin());
  // CellToLocal gives a cell's lower corner, so one more cell is needed to reach the far edge:
  // cells 0 to 9 of size 0.5 end at 4.5 + 0.5 = 5.
  Vec2 hi = map->CellToLocal(map->boundsMax()) + cell;
  // All four corners are transformed because under a rotated map two opposite ones would not bound
  // the rest.
  Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  Vec2 mn = corners[0], mx = corners[0];
  for (Vec2 c : corners) {
    mn = {std::min(mn.x, c.x), std::min(mn.y, c.y)};
    mx = {std::max(mx.x, c.x), std::max(mx.y, c.y)};
  }
  float z = map->transform()->position().z;
  // The box takes a centre and half sizes: x from 2 to 10 becomes centre 6 and half size 4.
  return {{(mn.x + mx.x) / 2, (mn.y + mx.y) / 2, z}, {(mx.x - mn.x) / 2, (mx.y - mn.y) / 2, 0}};
}

void TilemapView::Draw(RenderContext& context) {
  if (!IsAlive(map)) return;
  Affine2D base = map->transform()->WorldMatrix();
  Vec2 cell = map->cellSize();
  BoundsBox view = context.camera().viewBounds();
  // One cell of margin on each side keeps cells whose centre lies just outside the view but whose
  // edge still shows.
  Vec3 vmin = view.min() - Vec3{cell.x, cell.y, 0}, vmax = view.max() + Vec3{cell.x, cell.y, 0};
  // Only the cells under the view are looked at: the view's corners taken into the map's own cells.
  Affine2D toMap = base.Inverse();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 corner : {Vec2{vmin.x, vmin.y}, Vec2{vmax.x, vmin.y}, Vec2{vmin.x, vmax.y}, Vec2{vmax.x, vmax.y}}) {
    Vec2 p = toMap.Apply(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Clamped before the cast, because converting a float beyond the range of int is undefined; 2e9
  // also leaves room for the extra cell added below.
  auto cellOf = [](float v, float size) { return static_cast<int>(std::clamp(std::floor(v / size), -2e9f, 2e9f)); };
  Vec2i first{cellOf(lo.x, cell.x) - 1, cellOf(lo.y, cell.y) - 1}, last{cellOf(hi.x, cell.x) + 1, cellOf(hi.y, cell.y) + 1};
  map->ForEachTileIn(first, last, [&](Vec2i c, std::uint32_t word) {
    Vec2 centre = base.Apply(map->CellToLocal(c) + cell * 0.5f);
    // Under a rotated map the cell range covers more than the view, so each centre is tested again
    // in world space.
    if (centre.x < vmin.x || centre.x > vmax.x || centre.y < vmin.y || centre.y > vmax.y) return;
    float m[4];
    Tilemap::CellMatrix(word, m);
    // The cell's own matrix is applied about the cell's centre, so a turned or flipped tile stays
    // inside its cell.
    Affine2D local{m[0], m[1], m[2], m[3], map->CellToLocal(c).x + cell.x * 0.5f, map->CellToLocal(c).y + cell.y * 0.5f};
    Affine2D world = base * local;
    // The order is top left, top right, bottom right, bottom left; the size test below relies on
    // the first two being the ends of one side.
    const Vec2 quad[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = context.ToScreen(world.Apply({quad[i].x * cell.x, quad[i].y * cell.y}));
    // The low 16 bits hold the tile id, and its remainder by 3 picks the variant: id 7 uses
    // variant 1, both as a flat block and as a picture.
    int id = static_cast<int>(word & 0xFFFFu);
    Vec2 side = corners[1] - corners[0];
    // Squared lengths avoid a square root: a 10 pixel side gives 100, below 196, and is drawn
    // flat, while 20 pixels give 400 and get the picture.
    if (side.x * side.x + side.y * side.y < kSmallCellPixels * kSmallCellPixels) {
      // A few pixels a cell (a whole large level in a thumbnail): the picture's thin lines would vanish.
      const TextureHandle& plain = Plain().texture;
      ScreenRect src{0, 0, static_cast<float>(plain.width()), static_cast<float>(plain.height())};
      context.DrawMappedQuad(plain, src, corners, AreaLook::SmallWallColor(area, id % 3), BlendMode::Normal);
      return;
    }
    const TextureHandle& wall = AreaLook::Wall(area, id % 3);
    ScreenRect src{0, 0, static_cast<float>(wall.width()), static_cast<float>(wall.height())};
    context.DrawMappedQuad(wall, src, corners, {1, 1, 1, 1}, BlendMode::Normal);
  });
}

void LevelView::SetupScene(GameObject* camera) {
  // A camera that already exists keeps its settings, while the lighting below is set in either
  // case, even without a camera object.
  if (camera && !camera->GetComponent<Camera>()) {
    auto* cam = camera->AddComponent<Camera>();
    cam->orthographicSize = PlayerTuning::CameraSize;
    cam->backgroundColor = {0.0f, 0.0f, 0.01f, 1};
  }
  // Darkness everywhere but near lights; a faint cold light keeps the walls' shapes readable.
  Lighting::setDarknessEnabled(true);
  Lighting::setGlobalLight({0.55f, 0.65f, 1, 1}, 0.16f);
}

void LevelView::Dress(GameObject* level) {
  if (!level) return;
  const int area = AreaLook::Of(level);
  Lighting::setGlobalLight(AreaLook::AmbientColor(area), 0.16f);
  bool dressed = false;
  BoundsBox extent;
  for (Tilemap* map : level->GetComponentsInChildren<Tilemap>(true)) {
    TilemapView* view = map->GetComponent<TilemapView>();
    // A view found on any tilemap means the level was dressed before. New tilemaps still get
    // theirs, but the far layer is not added a second time.
    dressed = dressed || view;
    if (!view) {
      view = map->gameObject()->AddComponent<TilemapView>();
      view->map = map;
    }
    view->area = area;
    extent = view->bounds();
  }
  DressPieces(level, area);
  if (!dressed) {
    Vec3 size = extent.size();
    // The last argument depends only on the size, so it is the same on each load: 20 by 10 units
    // give 2000 * 31 + 1000 = 63000.
    AreaLook::AddFarLayer(level, area, extent, static_cast<unsigned>(size.x * 100) * 31u + static_cast<unsigned>(size.y * 100));
  }
}

void LevelView::DressPieces(GameObject* root, int area) {
  // Looks come before hazards because DressHazard works only on sprite renderers that already
  // exist.
  for (LevelItemLook* look : root->GetComponentsInChildren<LevelItemLook>(true)) DressLook(look, area);
  // IEnemyIndexed is not itself a Component, so the object is reached by a cross cast, and an
  // implementer that is no component is skipped.
  for (IEnemyIndexed* hazard : root->GetComponentsInChildren<IEnemyIndexed>(true))
    if (auto* c = dynamic_cast<Component*>(hazard)) DressHazard(c->gameObject(), hazard->IsExploding());
}

void LevelView::DressPiece(GameObject* piece) {
  if (piece) DressPieces(piece, AreaLook::Of(piece));
}

void LevelView::DressHazard(GameObject* hazard, bool breaks) {
  // The darkness darkens the world, not the dangers: whatever kills is drawn over it at its own colour.
  std::vector<SpriteRenderer*> pictures = hazard->GetComponentsInChildren<SpriteRenderer>(true);
  // The HazardGlow child doubles as the mark of a finished hazard. A breaking one never gets it,
  // but repeating its pass only sets the same flag again.
  if (pictures.empty() || hazard->transform()->Find("HazardGlow")) return;
  for (SpriteRenderer* r : pictures) r->setLit(false);
  // A faint halo besides, so a hazard far from any light still reads at a glance. One that breaks switches its
  // own picture off and would leave the halo behind.
  if (breaks) return;
  GameObject* glow = GameObject::Create("HazardGlow", hazard->transform());
  SpriteRenderer* halo = AddPicture(glow, "glow", {1, 0.2f, 0.3f, 0.45f}, {1.5f, 1.5f}, true);
  // Sharing the first picture's layer at one order lower puts the halo directly behind it.
  halo->setSortingLayerID(pictures.front()->sortingLayerID());
  halo->setSortingOrder(pictures.front()->sortingOrder() - 1);
}

// Glow and eye hang under the body and follow its rotation and scale; the label hangs under
// `ghost` and does not. With an empty name no label is made.
GameObject* LevelView::DressGhost(GameObject* ghost, const std::string& name) {
  const float size = PlayerTuning::BodySize;
  // The body turns and flips with the run; the name above it stays upright.
  GameObject* body = GameObject::Create("GhostBody", ghost->transform());
  GameObject* glow = GameObject::Create("GhostGlow", body->transform());
  // Greater z lies further back, so the glow sits behind the disc and the eye, at -0.01, in front
  // of it.
  glow->transform()->setLocalPosition({0, 0, 0.02f});
  AddPicture(glow, "glow", {1.0f, 0.75f, 0.35f, 0.35f}, {size * 3.2f, size * 3.2f}, true);
  // Warm where the character is cold, and see-through: it is never mistaken for the player.
  AddPicture(body, "disc", {1.0f, 0.8f, 0.45f, 0.45f}, {size * 1.15f, size * 1.15f}, true);
  GameObject* eye = GameObject::Create("GhostEye", body->transform());
  eye->transform()->setLocalPosition({size * 0.2f, size * 0.12f, -0.01f});
  AddPicture(eye, "disc", {0.05f, 0.1f, 0.2f, 0.5f}, {size * 0.28f, size * 0.28f}, false)->setLit(false);
  if (!name.empty()) {
    GameObject* label = GameObject::Create("GhostName", ghost->transform());
    label->transform()->setLocalPosition({0, size * 1.4f, 0});
    // The text component has to exist first, since the two setters after this do nothing without
    // one.
    DressAttemptText(label);
    SetAttemptText(label, name);
    SetTextAlpha(label, 0.6f);
  }
  return body;
}

// `player` must not be null, but glow, dust and landing may each be null, which leaves that effect
// out.
void LevelView::DressPlayer(GameObject* player, GameObject* glow, GameObject* dust, GameObject* landing) {
  const Rgba body{0.85f, 0.97f, 1, 1};
  const float size = PlayerTuning::BodySize;
  AddPicture(player, "disc", body, {size * 1.15f, size * 1.15f}, false)->setLit(false);
  // The eye on the running side: the picture turns with the facing (the scale's sign).
  GameObject* eye = GameObject::Create("Eye", player->transform());
  eye->transform()->setLocalPosition({size * 0.2f, size * 0.12f, -0.01f});
  AddPicture(eye, "disc", {0.05f, 0.1f, 0.2f, 1}, {size * 0.28f, size * 0.28f}, false)->setLit(false);
  if (glow) {
    AddPicture(glow, "glow", {0.35f, 0.85f, 1, 0.9f}, {size * 4.5f, size * 4.5f}, true);
    auto* light = glow->AddComponent<Light2D>();
    light->color = {0.7f, 0.9f, 1, 1};
    light->radius = 3.6f;
    light->intensity = 1.3f;
  }
  if (dust) {
    auto* p = dust->AddComponent<ParticleSystem>();
    // Neither the dust nor the landing puff starts by itself; whoever controls the character has
    // to play them.
    p->playOnAwake = false;
    p->looping = true;
    // Only a starting value: DustBySpeed replaces it on its first Update that finds a body on the
    // object or above it.
    p->rateOverTime = 28;
    p->startLifetime = {0.25f, 0.45f};
    p->startSpeed = {0.3f, 0.8f};
    p->startSize = {0.05f, 0.11f};
    p->shapeAngle = 90;
    p->shapeSpread = 120;
    p->gravity = {0, -1.5f};
    p->startColor = {0.5f, 0.8f, 1, 0.7f};
    p->startColorAlt = {0.9f, 0.95f, 1, 0.5f};
    p->sizeOverLifetimeEnd = 0.3f;
    p->randomSeed = 21;
    dust->AddComponent<DustBySpeed>();
  }
  if (landing) {
    auto* p = landing->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->looping = false;
    p->duration = 0.4f;
    // With no steady rate and no looping, the burst of 10 at time 0 is the whole puff for each
    // play.
    p->rateOverTime = 0;
    p->bursts = {{0, 10}};
    p->startLifetime = {0.2f, 0.35f};
    p->startSpeed = {0.6f, 1.4f};
    p->startSize = {0.05f, 0.1f};
    p->shapeAngle = 90;
    p->shapeSpread = 160;
    p->drag = 3;
    p->startColor = {0.6f, 0.9f, 1, 0.8f};
    p->randomSeed = 22;
  }
}

void LevelView::AddBurst(GameObject* effect, Rgba color, int count, float speed, float size, unsigned seed) {
  auto* p = effect->AddComponent<ParticleSystem>();
  p->looping = false;
  p->duration = 0.8f;
  p->rateOverTime = 0;
  p->bursts = {{0, count}};
  p->startLifetime = {0.35f, 0.7f};
  p->startSpeed = {speed * 0.5f, speed};
  p->startSize = {size * 0.6f, size};
  p->drag = 2;
  p->startColor = color;
  p->startColorAlt = {1, 1, 1, color.a};
  p->sizeOverLifetimeEnd = 0.2f;
  p->randomSeed = seed;
}

void LevelView::SetLightsEnabled(GameObject* object, bool on) {
  if (!object) return;
  for (Light2D* l : object->GetComponentsInChildren<Light2D>(true)) l->setEnabled(on);
}

void LevelView::DressAttemptText(GameObject* text) {
  // A second call leaves the existing text alone, along with any alpha set since.
  if (!text || text->GetComponent<TextMesh>()) return;
  auto* t = text->AddComponent<TextMesh>();
  t->setCharacterSize(0.26f);
  t->setBold(true);
  t->setColor({0.85f, 0.95f, 1, 0.85f});
  t->setLit(false);
}

void LevelView::SetAttemptText(GameObject* text, const std::string& value) {
  if (auto* t = text ? text->GetComponent<TextMesh>() : nullptr) t->setText(value);
}

void LevelView::SetTextAlpha(GameObject* text, float alpha) {
  if (auto* t = text ? text->GetComponent<TextMesh>() : nullptr) {
    Rgba c = t->color();
    c.a = alpha;
    t->setColor(c);
  }
}

// Sets the value outright rather than scaling it: at 0.5, a sprite that had 0.45 and one that had
// 1 both end at 0.5.
void LevelView::SetSpriteAlpha(GameObject* object, float alpha) {
  if (!object) return;
  for (SpriteRenderer* r : object->GetComponentsInChildren<SpriteRenderer>(true)) {
    Rgba c = r->color();
    c.a = alpha;
    r->setColor(c);
  }
}

void LevelView::DressCheckpoint(GameObject* checkpoint, GameObject* glow) {
  AddPicture(checkpoint, "checkpoint", {0.55f, 1, 0.7f, 1}, {0.64f, 0.64f}, false);
  // The glow starts at alpha 0 and stays unseen until SetSpriteAlpha raises it.
  if (glow) AddPicture(glow, "glow", {0.4f, 1, 0.6f, 0}, {1.9f, 1.9f}, true);
}

// A missing object or text reports 0, the same as a fully transparent one.
float LevelView::TextAlpha(GameObject* text) {
  auto* t = text ? text->GetComponent<TextMesh>() : nullptr;
  return t ? t->color().a : 0;
}

}  // namespace umb
