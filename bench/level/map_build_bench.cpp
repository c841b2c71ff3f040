/*
 * Times a whole level load, from stored text through the template's loader and builder to the end
 * of the first engine step. The text is made once, before the loop, and each pass starts from a
 * reset world.
 */
#include <benchmark/benchmark.h>

#include "bench/support/bench_level.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"

namespace umb {
namespace {

// Decode and build into the level template, headless, then one frame so the wall colliders are made.
void BM_DecodeAndBuildBigLevel(benchmark::State& state) {
  std::string stored = bench::BigStoredLevel();
  LevelTemplates::Register();
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing the previous pass's level happens with the clock stopped, so teardown isn't counted
    // as loading.
    Engine::Instance().ResetWorld();
    state.ResumeTiming();
    GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
    auto* loader = level->GetComponent<MapDataLoader>();
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
    if (!loader->LoadMap(stored)) state.SkipWithError("load failed");
    Engine::Instance().Step(1.0f / 60);
    benchmark::DoNotOptimize(loader->GetTilemapCount());
  }
  // The loop resets only before each load, so the last level is still there.
  Engine::Instance().ResetWorld();
}
BENCHMARK(BM_DecodeAndBuildBigLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace umb
