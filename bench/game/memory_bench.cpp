// Peak memory of the game at 16,000 objects, each mode in a process of its own (this binary run again with
// --memory-probe), beside the same process showing an empty scene.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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
  // The child's own high-water mark: its rusage would carry the parent's, taken over through the spawn.
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  while (status && std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) std::fputs(line + 6, stdout);
  if (status) std::fclose(status);
  return 0;
}

namespace {

// Peak resident megabytes of a child run of this binary, or a negative number when it failed.
double ChildPeak(const std::string& mode, bool level) {
  std::string self = "/proc/self/exe", probe = "--memory-probe=" + mode + (level ? ",level" : ",empty");
  char* argv[] = {self.data(), probe.data(), nullptr};
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  // The probe's last line is its VmHWM ("  123456 kB"); the game may print before it.
  auto at = text.rfind("kB");
  if (at == std::string::npos) return -1;
  auto start = text.find_last_of('\n', at);
  return std::atof(text.c_str() + (start == std::string::npos ? 0 : start + 1)) / 1024.0;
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
