#include <benchmark/benchmark.h>

#include "level/level_document_codec.h"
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

std::string BigStoredLevel() {
  MapDocument doc;
  const int kinds[] = {4, 5, 7, 9, 10, 11, 18, 19, 22, 24, 25};
  for (int i = 0; i < 16000; ++i) {
    ObjectEntry e;
    e.type = kinds[i % 11];
    e.tile = {i % 500, 200 + i / 500};
    e.tid = e.tile.x * 10000 + e.tile.y;
    e.scale = {1, 1};
    e.size = {1, 1};
    doc.objects.push_back(e);
  }
  TileMapEntry t{0, 499, 0, 199, {}, {}};
  t.data = TileMapText::Encode(0, 499, 0, 199, [](int x, int y) {
    return (x * 7 + y * 3) % 5 < 3 ? TileData::FromWall((x + y) % 3, false, false, 0).ToWord() : TileData::kEmptyWord;
  });
  doc.tilemaps.push_back(t);
  return LevelDocumentCodec::Encode(MapDocumentToJson(doc));
}

// Decode and build into the level template, headless, then one frame so the wall colliders are made.
void BM_DecodeAndBuildBigLevel(benchmark::State& state) {
  std::string stored = BigStoredLevel();
  LevelTemplates::Register();
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Instance().ResetWorld();
    state.ResumeTiming();
    GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
    auto* loader = level->GetComponent<MapDataLoader>();
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
    if (!loader->LoadMap(stored)) state.SkipWithError("load failed");
    Engine::Instance().Step(1.0f / 60);
    benchmark::DoNotOptimize(loader->GetTilemapCount());
  }
  Engine::Instance().ResetWorld();
}
BENCHMARK(BM_DecodeAndBuildBigLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace umb
