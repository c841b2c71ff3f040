// Frames drawn by SDL's software renderer at 1280 x 720, headless and in a window, each against an empty frame
// (clear and present) of the same target measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/game/game_harness.h"
#include "tools/large_level/large_level.h"

namespace umb {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps one game running across cases and restarts it only when the mode changes. On false the
// state is already marked as skipped, and the caller must return without measuring.
bool Ensure(GameHarness::Mode mode, benchmark::State& state) {
  static GameHarness::Mode current = GameHarness::Mode::Headless;
  if (GameHarness::running() && current == mode) return true;
  if (mode == GameHarness::Mode::SoftwareWindow && !std::getenv("DISPLAY")) {
    // With the game stopped, the next headless case fails the running() test and starts afresh.
    GameHarness::Stop();
    state.SkipWithError("no display (run under xvfb-run for the window cases)");
    return false;
  }
  // Setting this before Start is harmless if the start fails: running() is then false, so the next
  // call does not rely on it.
  current = mode;
  if (!GameHarness::Start(mode)) {
    state.SkipWithError("the game cannot start in this mode");
    return false;
  }
  return true;
}

// Every iteration draws one empty frame and one frame of the subject; both go into the counters.
void Measure(benchmark::State& state) {
  double empty = 0, frame = 0;
  // Alternating the two frames exposes both to the same machine conditions, which keeps their
  // ratio meaningful.
  for (auto _ : state) {
    auto t0 = Clock::now();
    GameHarness::EmptyFrame();
    auto t1 = Clock::now();
    GameHarness::Step(true);
    auto t2 = Clock::now();
    empty += std::chrono::duration<double>(t1 - t0).count();
    double f = std::chrono::duration<double>(t2 - t1).count();
    frame += f;
    // Only the subject's frame counts as the iteration's time; the empty frame shows up in the
    // counters alone.
    state.SetIterationTime(f);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["empty_ms"] = empty / n * 1e3;
  state.counters["frame_ms"] = frame / n * 1e3;
  // Taken from total time, not averaged per frame: 300 frames in 1.5 s give 200.
  state.counters["fps"] = n / frame;
  state.counters["x_empty"] = frame / empty;
}

GameHarness::Mode ModeOf(benchmark::State& state) {
  return state.range(0) ? GameHarness::Mode::SoftwareWindow : GameHarness::Mode::Headless;
}

void BM_Level86(benchmark::State& state) {
  if (!Ensure(ModeOf(state), state)) return;
  GameHarness::PlayBuiltIn(86);
  // 90 steps are 1.5 s of game time, left undrawn to keep the setup short.
  GameHarness::Steps(90, false);  // past the opening pan, into the play
  Measure(state);
}

void BM_Menu(benchmark::State& state, const char* scene) {
  if (!Ensure(ModeOf(state), state)) return;
  GameHarness::ShowScene(scene);
  GameHarness::Steps(30, true);
  Measure(state);
}

void BM_LargeLevel(benchmark::State& state) {
  if (!Ensure(ModeOf(state), state)) return;
  // Built once and shared by the headless and window runs.
  static const std::string stored = LargeLevel::Stored(16000);
  GameHarness::PlayDocument(stored);
  GameHarness::Step(false);
  GameHarness::SkipStartPan();
  GameHarness::Steps(30, true);
  Measure(state);
}


// Registers a menu case for both modes, 0 headless and 1 window. UseManualTime is required because
// Measure reports its own times.
#define UMB_RENDER_CASE(fn, ...)                                                              \
  BENCHMARK_CAPTURE(fn, __VA_ARGS__)->ArgName("window")->Arg(0)->Arg(1)->UseManualTime()      \
      ->Iterations(300)->Unit(benchmark::kMillisecond)

BENCHMARK(BM_Level86)->ArgName("window")->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
UMB_RENDER_CASE(BM_Menu, main_menu, "_00_MenuScene");
UMB_RENDER_CASE(BM_Menu, level_select, "Level_zSelect");
UMB_RENDER_CASE(BM_Menu, area_select, "AreaSelect");
UMB_RENDER_CASE(BM_Menu, stats, "_01_StatsScene");
UMB_RENDER_CASE(BM_Menu, about, "_04_InfoScene");
BENCHMARK(BM_LargeLevel)->ArgName("window")->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb
