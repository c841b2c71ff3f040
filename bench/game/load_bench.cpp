// LoadMap of a 16,000-object level (the game's own templates) against the floor of reading the same text:
// base64, gunzip and a plain JSON parse, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>

#include "bench/game/game_harness.h"
#include "level/encode_utils.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/render/camera.h"
#include "tools/large_level/large_level.h"

namespace umb {
namespace {

using Clock = std::chrono::steady_clock;

double Floor(const std::string& stored) {
  auto t0 = Clock::now();
  std::string text;
  EncodeUtils::TryDecompressionString(stored, text);
  auto json = nlohmann::json::parse(text);
  benchmark::DoNotOptimize(json);
  return SecondsSince(t0);
}

void BM_LoadMapAgainstInflateAndParse(benchmark::State& state) {
  if (!GameHarness::Start(GameHarness::Mode::Headless)) {
    state.SkipWithError("the game cannot start headless");
    return;
  }
  const std::string stored = LargeLevel::Stored(16000);
  double floor = 0, load = 0, loadAndFrame = 0;
  for (auto _ : state) {
    GameHarness::ShowScene("Boot");
    // The level's first frame is seen by its camera, as in play and in the editor (culling asks for it).
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameHarness::Step(false);
    floor += Floor(stored);
    auto t0 = Clock::now();
    GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
    auto* loader = level->GetComponent<MapDataLoader>();
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
    if (!loader->LoadMap(stored)) state.SkipWithError("the level does not load");
    double l = SecondsSince(t0);
    Engine::Instance().Step(1.0f / 60);
    load += l;
    loadAndFrame += SecondsSince(t0);
    state.SetIterationTime(l);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor / n * 1e3;
  state.counters["loadmap_ms"] = load / n * 1e3;
  state.counters["with_frame_ms"] = loadAndFrame / n * 1e3;
  state.counters["x_floor"] = load / floor;
  state.counters["with_frame_x_floor"] = loadAndFrame / floor;
  GameHarness::ShowScene("Boot");
}
BENCHMARK(BM_LoadMapAgainstInflateAndParse)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb
