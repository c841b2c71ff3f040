/*
 * Builds a fixed showcase scene out of game objects: a camera, rows of labelled pictures, text
 * samples, lines, particle effects and a small lit room. Register hands Build over as the scene's
 * builder, and Build places everything at hand-chosen world coordinates through the helpers Label,
 * Picture, Row and Effect. The UI builder set through SetUiBuilder is kept in a static and called
 * last, so it has to be set before the scene is built. Build also changes the static Lighting
 * settings, which are shared beyond this scene's objects.
 */
#include "platform/render/gallery_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace umb {

namespace {
// Created on first use, so a builder can be set even during static initialisation.
std::function<void(ScreenRect)>& UiBuilder() {
  static std::function<void(ScreenRect)> builder;
  return builder;
}

const Rgba kLabel{0.7f, 0.78f, 0.9f, 1};

TextMesh* Label(const std::string& text, Vec2 at, float size = 0.17f, Rgba color = kLabel, bool bold = false,
                TextAlignH align = TextAlignH::Center) {
  // The text becomes part of the object's name, so labels with equal text have equal names.
  GameObject* o = GameObject::Create("label:" + text);
  o->transform()->setPosition({at.x, at.y, 0});
  auto* t = o->AddComponent<TextMesh>();
  t->setText(text);
  t->setCharacterSize(size);
  t->setColor(color);
  t->setBold(bold);
  t->setAlignment(align, TextAlignV::Middle);
  return t;
}

// Objects named "item:" must not overlap each other or any label; "deco:" ones overlap on purpose.
SpriteRenderer* Picture(const std::string& name, Vec2 at, float worldSize, Rgba color = {1, 1, 1, 1},
                        bool additive = false, const std::string& kind = "item:") {
  GameObject* o = GameObject::Create(kind + name);
  Sprite s = ProceduralTextures::GetSprite(name);
  // Scales the longer side to worldSize and keeps the proportions: a sprite of 2 x 1 units at
  // worldSize 0.8 gets k = 0.4 and measures 0.8 x 0.4.
  float k = worldSize / std::max(s.size().x, s.size().y);
  o->transform()->setPosition({at.x, at.y, 0});
  o->transform()->setLocalScale({k, k, 1});
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->setSprite(s);
  sr->setColor(color);
  sr->setAdditive(additive);
  return sr;
}

// A row of labelled pictures centred on the world part of the screen.
void Row(const std::vector<std::string>& names, float y, float x0, float step, float size) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    float x = x0 + step * i;
    Picture(names[i], {x, y}, size);
    // Works on a copy, because the picture is looked up by the name with its underscores.
    std::string shown = names[i];
    for (char& c : shown)
      if (c == '_') c = ' ';
    // The label sits 0.2 below the picture's lower edge when the picture is square: at y 3.2 and
    // size 0.8 it lands at 2.6.
    Label(shown, {x, y - size * 0.5f - 0.2f});
  }
}

// The system comes back with its default settings; the caller fills in the rest.
ParticleSystem* Effect(const std::string& name, Vec2 at) {
  GameObject* o = GameObject::Create("effect:" + name);
  o->transform()->setPosition({at.x, at.y, 0});
  return o->AddComponent<ParticleSystem>();
}
}  // namespace

// Replacing the builder does not touch a gallery already built; an empty function turns the call
// off.
void GalleryScene::SetUiBuilder(std::function<void(ScreenRect)> builder) { UiBuilder() = std::move(builder); }

void GalleryScene::Register() { Scenes::Register(kName, [] { Build(); }); }

void GalleryScene::Build() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->setTag("MainCamera");
  // The camera looks along +z, so standing at -10 puts the objects at z = 0 ten units ahead,
  // between the clip planes.
  camObj->transform()->setPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.015f, 0.015f, 0.03f, 1};

  // The world part spans x from -8.7 to 0.9 (the widgets' area starts at 56% of a 16:9 screen).
  const float x0 = -8.0f, step = 1.2f;
  // Half the height is 5, so a 16:9 view reaches to about x = -8.89 and this text starts just
  // inside it.
  Label("Umbrafen gallery", {-8.6f, 4.55f}, 0.4f, {0.95f, 0.97f, 1, 1}, true, TextAlignH::Left);
  Label("world pictures, text, lines, particles, light", {-8.6f, 4.12f}, 0.2f, kLabel, false, TextAlignH::Left);

  // Eight pictures from -8.0 in steps of 1.2 end at 0.4; with a width of 0.8 the last one reaches
  // 0.8, still short of the widgets. A ninth would run into them.
  Row({"wall_solid", "wall_edged", "wall_brick", "wall_glass", "spikes", "key", "door", "arrow"}, 3.2f, x0, step, 0.8f);
  Row({"portal", "goal", "checkpoint", "jumper", "gravity_button", "star", "orb", "disc"}, 1.75f, x0, step, 0.8f);
  Row({"icon_play", "icon_pause", "icon_home", "icon_back", "icon_restart", "icon_lock", "icon_settings", "ui_ring"},
      0.3f, x0, step, 0.6f);

  // Additive glows: where they overlap the colours add up towards white.
  Picture("glow", {-8.0f, -1.2f}, 1.3f, {0.2f, 0.8f, 1, 1}, true, "deco:");
  // The centres are 0.55 apart and each glow is 1.3 wide, so they share a strip 0.75 wide.
  Picture("glow", {-7.45f, -1.2f}, 1.3f, {1, 0.3f, 0.8f, 1}, true, "deco:");
  Label("additive glow", {-7.72f, -2.05f});

  // Text styles.
  Label("Bold title", {-5.9f, -0.8f}, 0.34f, {1, 1, 1, 1}, true, TextAlignH::Left);
  Label("Regular body text", {-5.9f, -1.2f}, 0.22f, {0.85f, 0.9f, 1, 1}, false, TextAlignH::Left);
  Label("Accent", {-5.9f, -1.55f}, 0.22f, {1, 0.8f, 0.3f, 1}, true, TextAlignH::Left);
  Label("Danger", {-4.75f, -1.55f}, 0.22f, {1, 0.35f, 0.4f, 1}, true, TextAlignH::Left);
  {
    TextMesh* t = Label("Wrapped text breaks at spaces to fit its width.\nA line break starts a new line.",
                        {-5.9f, -2.1f}, 0.15f, {0.75f, 0.8f, 0.9f, 1}, false, TextAlignH::Left);
    // The line break in the text is kept as well, so both kinds of break show in one sample.
    t->setWrapWidth(2.6f);
  }

  // Lines: a closed loop and an open zigzag, in world space.
  {
    GameObject* o = GameObject::Create("item:line_loop");
    auto* l = o->AddComponent<LineRenderer>();
    // Joins the last point to the first, so four points are enough for the closed square.
    l->loop = true;
    l->width = 0.06f;
    l->color = {0.4f, 0.9f, 1, 1};
    l->SetPositions({{-2.7f, -0.75f, 0}, {-1.8f, -0.75f, 0}, {-1.8f, -1.65f, 0}, {-2.7f, -1.65f, 0}});
    GameObject* z = GameObject::Create("item:line_zigzag");
    auto* zl = z->AddComponent<LineRenderer>();
    zl->width = 0.05f;
    zl->color = {1, 0.85f, 0.4f, 1};
    zl->additive = true;
    zl->SetPositions({{-1.5f, -0.8f, 0}, {-1.1f, -1.6f, 0}, {-0.7f, -0.8f, 0}, {-0.3f, -1.6f, 0}, {0.1f, -0.8f, 0}});
    Label("lines", {-1.3f, -2.05f});
  }

  // Particles: a fountain with gravity, looping sparks, a burst that repeats.
  {
    auto* fountain = Effect("fountain", {-8.0f, -4.4f});
    // At 40 particles a second, each living 0.6 to 0.8 seconds, about 24 to 32 are alive at once.
    fountain->rateOverTime = 40;
    fountain->startSpeed = {2.0f, 2.6f};
    fountain->shapeSpread = 30;
    fountain->gravity = {0, -4};
    fountain->startLifetime = {0.6f, 0.8f};
    fountain->startSize = {0.25f, 0.4f};
    fountain->startColor = {0.3f, 0.8f, 1, 1};
    fountain->startColorAlt = {0.6f, 1, 1, 1};
    // Each effect gets its own fixed seed, so the three do not share one random sequence.
    fountain->randomSeed = 11;
    Label("fountain", {-8.0f, -4.75f});

    auto* sparks = Effect("sparks", {-6.3f, -3.6f});
    sparks->rateOverTime = 30;
    sparks->startSpeed = {0.4f, 0.9f};
    sparks->startLifetime = {0.6f, 1.0f};
    sparks->startSize = {0.3f, 0.5f};
    sparks->startColor = {1, 0.7f, 0.2f, 1};
    sparks->startColorAlt = {1, 0.95f, 0.6f, 1};
    sparks->sizeOverLifetimeEnd = 0.2f;
    sparks->randomSeed = 12;
    Label("sparks", {-6.3f, -4.75f});

    auto* burst = Effect("burst", {-4.6f, -3.6f});
    // With no steady rate, the burst of 30 at time 0 is the only source of particles.
    burst->rateOverTime = 0;
    // Longer than the longest lifetime of 1.4 seconds, so one burst has faded before the next
    // begins.
    burst->duration = 1.5f;
    burst->bursts = {{0.0f, 30}};
    burst->startSpeed = {1.2f, 1.8f};
    burst->startLifetime = {1.2f, 1.4f};
    burst->startSize = {0.25f, 0.4f};
    burst->drag = 1.5f;
    burst->startColor = {0.8f, 0.4f, 1, 1};
    burst->startColorAlt = {1, 0.8f, 1, 1};
    burst->randomSeed = 13;
    Label("burst", {-4.6f, -4.75f});
  }

  // Light over darkness: a little room of tiles on the background layer, which alone is darkened, lit by a lamp.
  {
    Lighting::setDarknessEnabled(true);
    Lighting::setGlobalLight({0.6f, 0.7f, 1, 1}, 0.12f);
    // Pictures and labels on layers above this order are drawn over the dark and keep their
    // brightness.
    Lighting::setDarkenUpToLayerOrder(-100);
    const float left = -3.2f, bottom = -4.4f, cell = 0.48f;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        // Floor and both side columns are walls and the top is left open: 14 of the 32 tiles are
        // walls, the other 18 brick.
        bool wall = y == 0 || x == 0 || x == 7;
        GameObject* o = GameObject::Create("room");
        o->transform()->setPosition({left + x * cell, bottom + y * cell, 0});
        // The scale is 0.48 / 0.64 = 0.75, which makes a picture 0.64 units wide fill its cell
        // without gaps.
        o->transform()->setLocalScale({cell / 0.64f, cell / 0.64f, 1});
        auto* sr = o->AddComponent<SpriteRenderer>();
        sr->setSprite(ProceduralTextures::GetSprite(wall ? "wall_edged" : "wall_brick"));
        // Without this the tiles would not be on the darkened layer and the lamp would have
        // nothing to reveal.
        sr->setSortingLayerName("Background");
      }
    GameObject* lamp = GameObject::Create("lamp");
    lamp->transform()->setPosition({left + 2.2f * cell, bottom + 1.6f * cell, 0});
    auto* light = lamp->AddComponent<Light2D>();
    // Five cells of 0.48; from column 2.2 the light fades out at 7.2, just past the right wall's
    // centre in column 7.
    light->radius = 2.4f;
    light->color = {1, 0.9f, 0.7f, 1};
    light->intensity = 1.2f;
    // The character: one glowing orb drawn over the dark with its own halo.
    Picture("glow", {left + 2.2f * cell, bottom + 1.6f * cell}, 0.9f, {1, 0.9f, 0.6f, 0.9f}, true, "deco:");
    // Glow, orb and lamp share one position, so moving one means moving all three.
    Picture("orb", {left + 2.2f * cell, bottom + 1.6f * cell}, 0.3f, {1, 1, 1, 1}, false, "deco:");
    // Column 3.5 is the middle of columns 0 to 7, which centres the label under the room.
    Label("light over darkness", {left + 3.5f * cell, -4.75f});
  }

  // Calling an empty std::function would throw, so a gallery without widgets skips this.
  if (UiBuilder()) UiBuilder()(UiArea());
}

}  // namespace umb
