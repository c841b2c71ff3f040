#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace umb {
namespace {

// One headless 1280 x 720 frame of a level-sized scene: a grid of wall tiles (half of them off screen), glows,
// and optionally the darkness layer with a light. The software renderer must stay well inside 16 ms.
void SoftwareFrame(benchmark::State& state) {
  Engine& e = Engine::Instance();
  e.RemoveAllSystems();
  e.ResetWorld();
  RenderOptions o;
  o.headless = true;
  auto* rs = e.AddSystem(std::make_unique<RenderSystem>(o));
  rs->setDrawEveryFrame(true);
  GameObject* cam = GameObject::Create("cam");
  cam->setTag("MainCamera");
  cam->transform()->setPosition({0, 0, -10});
  cam->AddComponent<Camera>()->orthographicSize = 3.6f;
  Sprite tile = ProceduralTextures::GetSprite("wall_edged");
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    GameObject* o2 = GameObject::Create("tile");
    o2->transform()->setPosition({-20 + 0.64f * (i % 64), -6 + 0.64f * (i / 64 % 20), 0});
    o2->AddComponent<SpriteRenderer>()->setSprite(tile);
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* g = GameObject::Create("glow");
    g->transform()->setPosition({-5 + i * 0.5f, 0, 0});
    auto* sr = g->AddComponent<SpriteRenderer>();
    sr->setSprite(ProceduralTextures::GetSprite("glow"));
    sr->setAdditive(true);
  }
  if (state.range(1)) {
    Lighting::setDarknessEnabled(true);
    GameObject* l = GameObject::Create("light");
    l->AddComponent<Light2D>()->radius = 4;
  }
  for (auto _ : state) e.Step(1.0f / 60);
  state.counters["drawn"] = rs->lastDrawnCount();
  Lighting::Reset();
  e.ResetWorld();
  e.RemoveAllSystems();
}
BENCHMARK(SoftwareFrame)->Args({500, 0})->Args({1280, 0})->Args({1280, 1})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb

BENCHMARK_MAIN();
