// The power tools' speed goals: a paste of 5,000 cells and 500 objects and a fill of 10,000 cells, each done and
// undone, with the frames after them, against the slowest idle frame of the same editor in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/editor/editor_world.h"
#include "editor/core/editor_manager.h"
#include "editor/palette/tile_item_object.h"
#include "editor/palette/tile_page_view.h"
#include "editor/screens/level_editor.h"
#include "editor/tools/editor_draw_comp.h"
#include "editor/tools/shape_cells.h"
#include "editor/tools/tile_editor_controller.h"
#include "level/map_data_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace umb {
namespace {

using bench::BigStoredLevel;
using bench::Clock;
using bench::EditorWorld;
using bench::kLevelId;
using bench::Ms;

/// The slowest of `n` frames.
double WorstOf(int n) {
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    auto t0 = Clock::now();
    EditorWorld::Step();
    worst = std::max(worst, Ms(Clock::now() - t0));
  }
  return worst;
}

/// 100 x 50 cells: 500 objects of six kinds (every fifth a moving platform with its path) and 4,500 walls.
EditorRegion BigRegion() {
  EditorRegion r;
  r.width = 100;
  r.height = 50;
  const int kinds[] = {4, 10, 11, 18, 19, 24};
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      if (x % 10 == 0) {
        ObjectEntry e;
        e.type = kinds[(x / 10 + y) % 6];
        e.tile = {x, y};
        e.tid = x * 10000 + y;
        e.scale = e.size = {1, 1};
        r.objects.push_back(e);
      } else {
        r.cells.push_back({x, y, TileData::FromWall((x + y) % 3, false, false, 0).ToWord()});
      }
    }
  return r;
}

struct Figures {
  double idle = 0, act = 0, after = 0, undo = 0, afterUndo = 0;
};

void Report(benchmark::State& state, const Figures& f, double n) {
  state.counters["worst_idle_frame_ms"] = f.idle;
  state.counters["do_ms"] = f.act / n;
  state.counters["worst_frame_after_ms"] = f.after;
  state.counters["undo_ms"] = f.undo / n;
  state.counters["worst_frame_after_undo_ms"] = f.afterUndo;
  state.counters["after_over_idle"] = f.after / f.idle;
  state.counters["after_undo_over_idle"] = f.afterUndo / f.idle;
}

/// The editor on an empty level (0) or on the big level with that many objects over its 60,000 walls.
EditorManager* OpenLevelOf(EditorWorld& world, int objects) {
  if (objects > 0) world.Save(BigStoredLevel(objects));
  world.Open();
  EditorManager* m = EditorManager::Instance();
  m->OpenLevel(objects > 0 ? kLevelId : "empty");
  return m;
}

// Pasting the region into an open part of a level of state.range(0) objects, then undoing the paste.
void BM_PasteRegion5000Cells500Objects(benchmark::State& state) {
  EditorWorld world;
  EditorManager* m = OpenLevelOf(world, static_cast<int>(state.range(0)));
  EditorWorld::Step();
  EditorRegion region = BigRegion();
  Figures f;
  for (auto _ : state) {
    f.idle = std::max(f.idle, WorstOf(60));
    auto t0 = Clock::now();
    m->PasteRegion(region, {0, 300});
    f.act += Ms(Clock::now() - t0);
    f.after = std::max(f.after, WorstOf(60));
    t0 = Clock::now();
    m->Undo();
    f.undo += Ms(Clock::now() - t0);
    f.afterUndo = std::max(f.afterUndo, WorstOf(60));
  }
  state.counters["level_objects_after"] = static_cast<double>(m->Objects().size());
  Report(state, f, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PasteRegion5000Cells500Objects)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1000)->Arg(16000);

// A fill of the 100 x 100 room inside a frame of walls with the draw tool, then undoing it.
void BM_Fill10000Cells(benchmark::State& state) {
  EditorWorld world;
  EditorManager* m = OpenLevelOf(world, static_cast<int>(state.range(0)));
  const TileItemData* wall = m->Config().FindItemDataWithType(ObjectType::Wall0, 0);
  m->DrawCells(ShapeCells::Rect({0, 300}, {101, 401}, false), *wall, false, false, 0);
  EditorWorld::Step();
  // The draw tool with the second wall chosen in the palette, as a finger would choose it.
  auto* screen = FindObjectOfType<LevelEditor>();
  screen->OnTabSelected(2);
  screen->_pageView->OnTouchItem(screen->_pageView->ActiveItems()[1]);
  EditorDrawComp* draw = FindObjectOfType<TileEditorController>()->_drawComp;
  Vec3 inside = m->Loader()->GetWorldPos2({50, 350});
  Figures f;
  std::size_t filled = 0;
  for (auto _ : state) {
    f.idle = std::max(f.idle, WorstOf(60));
    int before = m->Loader()->GetTilemapCount();
    auto t0 = Clock::now();
    draw->FillAt(inside);
    f.act += Ms(Clock::now() - t0);
    filled = static_cast<std::size_t>(m->Loader()->GetTilemapCount() - before);
    f.after = std::max(f.after, WorstOf(60));
    t0 = Clock::now();
    m->Undo();
    f.undo += Ms(Clock::now() - t0);
    f.afterUndo = std::max(f.afterUndo, WorstOf(60));
  }
  state.counters["cells_filled"] = static_cast<double>(filled);
  Report(state, f, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Fill10000Cells)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(0)->Arg(1000)->Arg(16000);

}  // namespace
}  // namespace umb
