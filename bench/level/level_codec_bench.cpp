/*
 * Times the text codec for large levels and the merging of solid cells into rectangles, on input
 * built in memory. One generated document feeds both codec timings: encoding starts from the
 * document and includes its conversion to JSON, while decoding starts from text stored before the
 * loop. The merge runs on a grid of its own. Seeds are fixed, so results can be compared between
 * runs.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "level/level_document_codec.h"
#include "level/solid_rect_merge.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "platform/json/canonical_json.h"

namespace umb {
namespace {

// 16,000 objects (every tenth one moving) over a 500 x 200 tile area with roughly half the cells walls.
MapDocument BigLevel() {
  MapDocument doc;
  std::mt19937 rng(7);
  const int kinds[] = {4, 5, 7, 9, 10, 11, 18, 19, 22, 24, 25};
  for (int i = 0; i < 16000; ++i) {
    ObjectEntry e;
    e.type = kinds[i % 11];
    e.tile = {i % 500, i / 500};
    // Packs the tile into one number, unique while y stays below 10000: i = 1234 gives tile (234,
    // 2) and tid 2340002.
    e.tid = e.tile.x * 10000 + e.tile.y;
    e.scale = {1, (i & 1) ? -1.0f : 1.0f};
    e.size = {1, 1};
    e.rot = (i % 4) * 90;
    if (i % 10 == 0) {
      e.canMove = true;
      MoveEntry m;
      m.delay = 0.1f;
      m.path = std::vector<MovePathEntry>{{{0, 0, 0}, 0.5f, 0.64f}, {{1.28f, 0.64f, 0}, 0, 1.1f}};
      m.trigger = 3;
      m.triggerInfo = std::array<float, 4>{1.5f, 2.5f, 1, 1};
      e.move = m;
    }
    doc.objects.push_back(e);
  }
  TileMapEntry t{0, 499, 0, 199, {}, {}};
  // Bounds are inclusive, so 0..499 by 0..199 covers 100,000 cells.
  t.data = TileMapText::Encode(0, 499, 0, 199, [&](int, int) {
    return rng() % 2 ? TileData::FromWall(static_cast<int>(rng() % 3), false, false, 0).ToWord() : TileData::kEmptyWord;
  });
  doc.tilemaps.push_back(t);
  return doc;
}

void BM_EncodeBigLevel(benchmark::State& state) {
  MapDocument doc = BigLevel();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(doc));
    bytes = stored.size();
    benchmark::DoNotOptimize(stored);
  }
  state.counters["stored_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeBigLevel)->Unit(benchmark::kMillisecond);

void BM_DecodeBigLevel(benchmark::State& state) {
  // Built and encoded before the loop, so only decoding is timed.
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(BigLevel()));
  for (auto _ : state) {
    MapDocument doc;
    if (!LevelDocumentCodec::DecodeDocument(stored, {}, doc)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_DecodeBigLevel)->Unit(benchmark::kMillisecond);

void BM_MergeColliders1000x1000(benchmark::State& state) {
  std::mt19937 rng(11);
  std::vector<char> grid(1000 * 1000);
  // About 70 of 100 cells are solid; the grid stays unchanged across passes.
  for (auto& c : grid) c = (rng() % 100) < 70;
  std::size_t rects = 0;
  for (auto _ : state) {
    // Row-major lookup: x = 3, y = 2 reads grid[2003]. The factor 1000 must match the grid's
    // width.
    auto r = SolidRectMerge::Merge({0, 0, 999, 999}, [&](int x, int y) { return grid[y * 1000 + x] != 0; });
    rects = r.size();
    benchmark::DoNotOptimize(r);
  }
  state.counters["rects"] = static_cast<double>(rects);
}
BENCHMARK(BM_MergeColliders1000x1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb
