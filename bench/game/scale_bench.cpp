// The cost of a level frame (logic, physics and the visibility pass, nothing drawn) as the object count grows
// with the view fixed, and the cost of loading and unloading, each size against the smallest in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>

#include "bench/game/game_harness.h"
#include "tools/large_level/large_level.h"

namespace umb {
namespace {

using Clock = std::chrono::steady_clock;

const std::string& Stored(int objects) {
  static std::map<int, std::string> texts;
  auto it = texts.find(objects);
  if (it == texts.end()) it = texts.emplace(objects, LargeLevel::Stored(objects)).first;
  return it->second;
}

struct LevelFigures {
  double loadSeconds = 0;   // scene load with LoadMap and the first frame
  double frameMs = 0;       // a frame of play, nothing drawn
  double unloadSeconds = 0;  // the next scene load taking the level down
};

LevelFigures Measure(int objects, int frames) {
  LevelFigures f;
  const std::string& stored = Stored(objects);
  auto t0 = Clock::now();
  GameHarness::PlayDocument(stored);
  GameHarness::Step(false);
  f.loadSeconds = SecondsSince(t0);
  GameHarness::SkipStartPan();
  GameHarness::Steps(30, false);
  t0 = Clock::now();
  GameHarness::Steps(frames, false);
  f.frameMs = SecondsSince(t0) / frames * 1e3;
  t0 = Clock::now();
  GameHarness::ShowScene("Boot");
  GameHarness::Step(false);
  f.unloadSeconds = SecondsSince(t0);
  return f;
}

// One run over all sizes: the reference (1,000 objects) and each larger level in the same process and minute.
void BM_GrowthWithObjectCount(benchmark::State& state) {
  if (!GameHarness::Start(GameHarness::Mode::Headless)) {
    state.SkipWithError("the game cannot start headless");
    return;
  }
  const int sizes[] = {1000, 4000, 16000, 64000};
  std::map<int, LevelFigures> figures;
  for (auto _ : state)
    for (int n : sizes) figures[n] = Measure(n, n >= 64000 ? 60 : 120);
  const LevelFigures& ref = figures[1000];
  for (int n : sizes) {
    const LevelFigures& f = figures[n];
    std::string k = std::to_string(n / 1000) + "k_";
    state.counters[k + "frame_ms"] = f.frameMs;
    state.counters[k + "load_s"] = f.loadSeconds;
    state.counters[k + "unload_s"] = f.unloadSeconds;
  }
  // Growth exponents from 1,000 to 64,000 objects: 1 is linear.
  auto exponent = [](double a, double b) { return std::log(b / a) / std::log(64.0); };
  state.counters["frame_growth"] = exponent(ref.frameMs, figures[64000].frameMs);
  state.counters["load_growth"] = exponent(ref.loadSeconds, figures[64000].loadSeconds);
  state.counters["unload_growth"] = exponent(ref.unloadSeconds, figures[64000].unloadSeconds);
}
BENCHMARK(BM_GrowthWithObjectCount)->Iterations(1)->Unit(benchmark::kSecond);

// A frame of the 16,000-object level alone (logic, physics, visibility; nothing drawn).
void BM_LargeLevelFrameLogic(benchmark::State& state) {
  if (!GameHarness::Start(GameHarness::Mode::Headless)) {
    state.SkipWithError("the game cannot start headless");
    return;
  }
  GameHarness::PlayDocument(Stored(16000));
  GameHarness::Step(false);
  GameHarness::SkipStartPan();
  GameHarness::Steps(30, false);
  for (auto _ : state) GameHarness::Step(false);
  GameHarness::ShowScene("Boot");
}
BENCHMARK(BM_LargeLevelFrameLogic)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb
