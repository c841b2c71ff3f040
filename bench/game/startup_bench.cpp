// Start-up of the game binary: exec to the first drawn main-menu frame, headless, against the same binary's
// --help (loading and linking alone) in the same run. The first frame counts as drawn when its screenshot file
// appears (written whole, then renamed), so the figure holds the picture's PNG encoding too: an upper bound.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace umb {
namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Seconds from exec until `file` exists (or the process ends when there is none to wait for).
double Run(const std::vector<std::string>& args, const fs::path& file) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto t0 = Clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  double seen = -1;
  int status = 0;
  while (true) {
    if (!file.empty() && seen < 0 && fs::exists(file)) seen = std::chrono::duration<double>(Clock::now() - t0).count();
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  posix_spawn_file_actions_destroy(&actions);
  double ended = std::chrono::duration<double>(Clock::now() - t0).count();
  if (file.empty()) return ended;
  if (seen < 0 && fs::exists(file)) seen = ended;
  return seen;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  const std::string game = UMB_GAME_BINARY;
  fs::path dir = fs::temp_directory_path() / ("umb_startup_" + std::to_string(::getpid()));
  std::vector<double> help, menu;
  int run = 0;
  for (auto _ : state) {
    help.push_back(Run({game, "--help"}, {}));
    fs::path data = dir / std::to_string(run), shot = dir / (std::to_string(run) + ".png");
    fs::create_directories(data);
    // A fresh profile each time: the first start of the game on a machine is the one that counts.
    menu.push_back(Run({game, "--headless", "--data-dir", data.string(), "--frames", "1", "--screenshot",
                        "1:" + shot.string()},
                       shot));
    state.SetIterationTime(menu.back());
    ++run;
  }
  fs::remove_all(dir);
  double h = Median(help), m = Median(menu);
  state.counters["help_ms"] = h * 1e3;
  state.counters["first_frame_ms"] = m * 1e3;
  state.counters["beyond_help_ms"] = (m - h) * 1e3;
  state.counters["x_help"] = m / h;
}
BENCHMARK(BM_StartToFirstMenuFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb
