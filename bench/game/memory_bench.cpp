// Peak memory of the game at 16,000 objects, each mode in a process of its own (this binary run again with
// --memory-probe), beside the same process showing an empty scene.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/game/game_harness.h"
#include "tools/large_level/large_level.h"

extern char** environ;

namespace umb {

// The child's side: play the level (or nothing) for two seconds of frames, all drawn.
int MemoryProbe(const std::string& mode, bool level) {
  if (!GameHarness::Start(mode == "window" ? GameHarness::Mode::SoftwareWindow : GameHarness::Mode::Headless)) return 3;
  if (level) {
    GameHarness::PlayDocument(LargeLevel::Stored(16000));
    GameHarness::Step(true);
    GameHarness::SkipStartPan();
  }
  GameHarness::Steps(120, true);
  GameHarness::Stop();
  return 0;
}

namespace {

// Peak resident megabytes of a child run of this binary, or a negative number when it failed.
double ChildPeak(const std::string& mode, bool level) {
  std::string self = "/proc/self/exe", probe = "--memory-probe=" + mode + (level ? ",level" : ",empty");
  char* argv[] = {self.data(), probe.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss / 1024.0;
}

void BM_PeakMemory(benchmark::State& state, const char* mode) {
  if (std::string(mode) == "window" && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run for the window case)");
    return;
  }
  double level = 0, empty = 0;
  for (auto _ : state) {
    empty = ChildPeak(mode, false);
    level = ChildPeak(mode, true);
  }
  if (level < 0 || empty < 0) {
    state.SkipWithError("the probe failed");
    return;
  }
  state.counters["empty_scene_mb"] = empty;
  state.counters["level_16k_mb"] = level;
  state.counters["level_share_mb"] = level - empty;
}
BENCHMARK_CAPTURE(BM_PeakMemory, headless, "headless")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_PeakMemory, window, "window")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace umb
