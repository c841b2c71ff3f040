// The editor's speed goals, each measured against a reference run in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "bench/editor/editor_world.h"
#include "core/game_config.h"
#include "editor/core/editor_look.h"
#include "editor/core/editor_manager.h"
#include "editor/screens/editor_install.h"
#include "editor/touch/quad_tree.h"
#include "editor/touch/touch_manager.h"
#include "editor/touch/touch_object.h"
#include "level/level_document_codec.h"
#include "level/level_object_data.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "level/tile_data.h"
#include "level/tile_map_text.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/physics/physics_system.h"
#include "play/motion/motion_templates.h"
#include "play/objects/object_templates.h"
#include "play/play_registration.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb {
namespace {

using bench::BigStoredLevel;
using bench::Clock;
using bench::EditorWorld;
using bench::kLevelId;
using bench::Ms;

// Opening the big level in the editor (read, decode, build with touch parts, registration, connectors, history,
// and the frame that indexes every object), against building the same text for play in the bare level template.
void BM_OpenBigLevelInEditor(benchmark::State& state) {
  EditorWorld world;
  std::string stored = BigStoredLevel();
  world.Save(stored);
  double editorMs = 0, playMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.Open();
    state.ResumeTiming();
    auto t0 = Clock::now();
    EditorManager::Instance()->OpenLevel(kLevelId);
    auto tm = Clock::now();
    EditorWorld::Step();
    auto t1 = Clock::now();
    state.counters["open_ms"] = Ms(tm - t0);
    state.PauseTiming();
    Engine::Instance().ResetWorld();
    auto t2 = Clock::now();
    GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
    auto* loader = level->GetComponent<MapDataLoader>();
    loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
    loader->LoadMap(stored);
    EditorWorld::Step();
    auto t3 = Clock::now();
    editorMs += Ms(t1 - t0);
    playMs += Ms(t3 - t2);
    state.ResumeTiming();
  }
  double n = static_cast<double>(state.iterations());
  state.counters["editor_ms"] = editorMs / n;
  state.counters["play_build_ms"] = playMs / n;
  state.counters["editor_over_play"] = editorMs / playMs;
}
BENCHMARK(BM_OpenBigLevelInEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

// A tap's lookup among the big level's 16,000 touch objects, against scanning all of them in order.
void BM_TapLookupVersusLinearScan(benchmark::State& state) {
  EditorWorld world;
  world.Save(BigStoredLevel());
  world.Open();
  EditorManager::Instance()->OpenLevel(kLevelId);
  EditorWorld::Step();
  std::vector<TouchObject*> all;
  for (TouchObject* t : FindObjectsOfType<TouchObject>()) all.push_back(t);
  QuadTree* root = TouchManager::Instance()->Root();
  std::vector<Vec3> taps;
  for (int i = 0; i < 512; ++i) taps.push_back({(i * 37 % 500) * 0.64f + 0.3f, (200 + i * 11 % 32) * 0.64f + 0.3f, 0});
  double quadMs = 0, scanMs = 0;
  std::size_t found = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (Vec3 p : taps) found += root->GetObjectAt(p) != nullptr;
    auto t1 = Clock::now();
    for (Vec3 p : taps) {
      TouchObject* best = nullptr;
      for (TouchObject* t : all)
        if (t->isActiveAndEnabled() && t->IsContainPoint(p) &&
            (!best || static_cast<int>(t->GetLayer()) > static_cast<int>(best->GetLayer())))
          best = t;
      found += best != nullptr;
    }
    auto t2 = Clock::now();
    quadMs += Ms(t1 - t0);
    scanMs += Ms(t2 - t1);
  }
  benchmark::DoNotOptimize(found);
  state.counters["objects"] = static_cast<double>(all.size());
  state.counters["quadtree_us_per_tap"] = quadMs * 1000 / (state.iterations() * taps.size());
  state.counters["scan_us_per_tap"] = scanMs * 1000 / (state.iterations() * taps.size());
  state.counters["scan_over_quadtree"] = scanMs / quadMs;
}
BENCHMARK(BM_TapLookupVersusLinearScan)->Unit(benchmark::kMillisecond)->Iterations(20);

// A long press painting walls over 200 cells, one new cell a frame, in a level of state.range(0) objects: the
// slowest frame, against the slowest of as many idle frames of the same editor, and the editor's own draw calls.
void BM_PaintStrokeOf200Cells(benchmark::State& state) {
  EditorWorld world;
  world.Save(BigStoredLevel(static_cast<int>(state.range(0))));
  world.Open();
  EditorManager* m = EditorManager::Instance();
  m->OpenLevel(kLevelId);
  EditorWorld::Step();
  TouchManager* touch = TouchManager::Instance();
  const TileItemData* wall = m->Config().FindItemDataWithType(ObjectType::Wall1, 0);
  double worstPaint = 0, worstIdle = 0, worstDraw = 0;
  int row = 240;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      auto t0 = Clock::now();
      EditorWorld::Step();
      worstIdle = std::max(worstIdle, Ms(Clock::now() - t0));
    }
    // The stroke as the tools see it: one finger held down, a cell drawn each frame.
    touch->OnTouchBegan({0.3f, row * 0.64f + 0.3f, 0});
    for (int i = 0; i < 200; ++i) {
      auto t0 = Clock::now();
      Vec3 p{(i % 500) * 0.64f + 0.3f, row * 0.64f + 0.3f, 0};
      m->Draw(p, *wall, false, false, 0);
      worstDraw = std::max(worstDraw, Ms(Clock::now() - t0));
      EditorWorld::Step();
      worstPaint = std::max(worstPaint, Ms(Clock::now() - t0));
    }
    auto t0 = Clock::now();
    touch->OnTouchEnded({0.3f, row * 0.64f + 0.3f, 0});
    EditorWorld::Step();  // the stroke's history step is taken when the finger lifts
    state.counters["lift_frame_ms"] = Ms(Clock::now() - t0);
    ++row;
  }
  state.counters["worst_paint_frame_ms"] = worstPaint;
  state.counters["worst_draw_call_ms"] = worstDraw;
  state.counters["worst_idle_frame_ms"] = worstIdle;
  state.counters["paint_over_idle"] = worstPaint / worstIdle;
}
BENCHMARK(BM_PaintStrokeOf200Cells)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(1000)->Arg(16000);

void BM_CommitParts(benchmark::State& state) {
  EditorWorld world;
  world.Save(BigStoredLevel());
  world.Open();
  EditorManager* m = EditorManager::Instance();
  m->OpenLevel(kLevelId);
  EditorWorld::Step();
  double json = 0, enc = 0, entries = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    OrderedJson j = m->GetMapJson();
    auto t1 = Clock::now();
    std::string text = LevelDocumentCodec::Encode(j);
    auto t2 = Clock::now();
    std::vector<ObjectEntry> e;
    for (const auto& o : m->Objects()) e.push_back(o->ToEntry());
    auto t3 = Clock::now();
    json += Ms(t1 - t0);
    enc += Ms(t2 - t1);
    entries += Ms(t3 - t2);
    benchmark::DoNotOptimize(text);
  }
  state.counters["json_ms"] = json / state.iterations();
  state.counters["encode_ms"] = enc / state.iterations();
  state.counters["entries_ms"] = entries / state.iterations();
}
BENCHMARK(BM_CommitParts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace umb

BENCHMARK_MAIN();
