// Frame times of the shared-level browser, headless at 1280 x 720 with every frame drawn by the software
// renderer, against the real server on loopback holding 500 shared levels:
//  - Load: scrolling to the end again and again until all ten pages of NEW are shown (the frames in which a
//    page arrives and the rows are filled again, and those in which pictures arrive, included);
//  - Scroll500: the full list of 500 rows scrolled down and up again;
//  - Scroll50 (the reference, in the same process): the first page of 50 rows scrolled the same way.
// Each reports the longest frame and the mean; Scroll500 also their ratio to Scroll50.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/global_data_manager.h"
#include "core/placeholder_scenes.h"
#include "online/level_thumbnail.h"
#include "online/online_level_item_view.h"
#include "online/online_level_menu.h"
#include "persistence/user_default.h"
#include "platform/backend/make_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/files/data_folder.h"
#include "online/online_install.h"
#include "platform/render/render_system.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_install.h"
#include "server/crypto_utils.h"
#include "server/level_validator.h"
#include "server/umb_server.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_templates.h"

namespace umb {
namespace {

constexpr int kLevels = 500;
constexpr int kScrollFrames = 600;

// Small made-up levels of varied shape (a floor, a ceiling, spikes, a start and a goal), so each row's picture is
// drawn from a real document.
std::string LevelText(int i) {
  using nlohmann::json;
  auto row = [i](int y) {
    std::string cells;
    for (int c = 0; c < 60; ++c) cells += (c * 7 + i + y) % 5 ? "00000001" : "_";
    return json{{"x0", 0}, {"x1", 59}, {"y0", y}, {"y1", y}, {"data", cells}};
  };
  json objects = json::array();
  for (int k = 0; k < 12; ++k) {
    int x = 2 + k * 5, y = 1 + (i + k) % 5;
    int type = k == 0 ? 6 : k == 11 ? 8 : 4;
    objects.push_back({{"type", type}, {"index", 0}, {"scale", {1, 1}}, {"rot", 0}, {"tile", {x, y}},
                       {"tid", x * 10000 + y}, {"size", {1, 1}}, {"auto_rot", false}, {"can_move", false}});
  }
  json map = {{"objects", objects}, {"tilemaps", {row(0), row(7)}}, {"bg", i % 4}, {"sub_bg", json::array()}};
  return EncodeLevelText(map.dump(), DefaultLevelKeyText());
}

struct Browser {
  std::filesystem::path root;
  std::unique_ptr<UmbServer> server;
  std::shared_ptr<Backend> backend;
  RenderSystem* render = nullptr;

  Browser() {
    root = std::filesystem::temp_directory_path() / ("umb-browser-bench-" + RandomHex(6));
    std::filesystem::create_directories(root / "server");
    std::filesystem::create_directories(root / "profile");
    ServerSettings s;
    s.port = 0;
    s.threads = 4;
    s.pbkdf2Iterations = 1000;
    s.logRequests = false;
    s.dbUrl = "sqlite:" + (root / "server" / "store.sqlite").string();
    server = std::make_unique<UmbServer>(s);
    ServerCore& core = server->Core();
    Player author = core.Identity().CreateAccount("author", "password1").player;
    for (int i = 0; i < kLevels; ++i) {
      std::string file = RandomHex(16) + std::to_string(1700000000 + i);
      std::string text = LevelText(i);
      core.Storage().Put(file, text, author);
      core.Functions().Call("shareLevel",
                            {{"level_name", "Level " + std::to_string(i)}, {"content", file}, {"user_name", "author"},
                             {"size", text.size()}, {"old_id", ""}, {"uid", author.uid}},
                            author);
    }
    server->Start();

    DataFolder::UseProfile(root / "profile");
    UserDefault::OpenIn(root / "profile");
    backend = MakeBackend("http://127.0.0.1:" + std::to_string(server->Port()), (root / "client").string());
    UseOnlineBackend(backend.get());

    Engine& e = Engine::Instance();
    e.RemoveAllSystems();
    e.ResetWorld();
    RenderOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    render = e.AddSystem(std::make_unique<RenderSystem>(o));
    render->setDrawEveryFrame(true);
    e.AddSystem(std::make_unique<TweenSystem>());
    InstallInterface();
    RegisterDialogTemplates();
    AudioManager::RegisterTemplate();
    OnlineLevelMenu::Register();
    RegisterPlaceholderScenes();
    Time::setTimeScale(1);
  }
  ~Browser() {
    Engine::Instance().ResetWorld();
    Engine::Instance().RemoveAllSystems();
    UseOnlineBackend(nullptr);
    backend.reset();
    UserDefault::Close();
    server.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  OnlineLevelMenu* Open() {
    GlobalDataManager::Instance().LevelType = LevelListType::TopNew;
    GlobalDataManager::Instance().OnlineCacheLevels.clear();
    LevelThumbnail::Clear();
    Scenes::LoadImmediate("OnlineLevelScene");
    if (!AudioManager::Instance()) AudioManager::CreateDefault();
    OnlineLevelMenu* menu = nullptr;
    WaitFor([&] { return (menu = OnlineLevelMenu::Live()) && !menu->_loadingObject->activeSelf(); });
    WaitForPictures(menu);
    return menu;
  }
  static double Frame(double* cpuMs = nullptr) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = ThreadCpuMs();
    Engine::Instance().Step(1.0f / 60.0f);
    if (cpuMs) *cpuMs = ThreadCpuMs() - c0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  // Time this thread ran: on a shared machine a frame's wall time also holds the time others had the core.
  static double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  }
  static void WaitFor(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done() && std::chrono::steady_clock::now() < deadline) Frame();
  }
  static int Rows(OnlineLevelMenu* m) { return static_cast<int>(m->_listData->size()); }
  // Every row in view shows its picture.
  static bool PicturesShown(OnlineLevelMenu* m) {
    for (int i = 0; i < Rows(m); ++i)
      if (OnlineLevelItemView* row = m->RowAt(i); row && !row->_thumbnail->sprite.valid()) return false;
    return true;
  }
  static void WaitForPictures(OnlineLevelMenu* m) {
    WaitFor([&] { return PicturesShown(m); });
  }
};

Browser& Shared() {
  static Browser b;
  return b;
}

struct Frames {
  double max = 0, sum = 0, cpuMax = 0, cpuSum = 0;
  int count = 0;
  void Add() {
    double cpu = 0;
    double ms = Browser::Frame(&cpu);
    max = std::max(max, ms);
    sum += ms;
    cpuMax = std::max(cpuMax, cpu);
    cpuSum += cpu;
    ++count;
  }
  double Mean() const { return count ? sum / count : 0; }
  double CpuMean() const { return count ? cpuSum / count : 0; }
};

// Down to near the end (not so far that the next page is asked for) and back up.
Frames ScrollDownAndUp(OnlineLevelMenu* m) {
  Frames f;
  for (int i = 0; i <= kScrollFrames; ++i) {
    float t = static_cast<float>(i) / kScrollFrames;
    m->_scroll->SetVerticalNormalizedPosition(1.0f - 0.95f * (t < 0.5f ? 2 * t : 2 - 2 * t));
    f.Add();
  }
  return f;
}

void Report(benchmark::State& state, const Frames& f) {
  state.counters["max_frame_ms"] = f.max;
  state.counters["mean_frame_ms"] = f.Mean();
  state.counters["max_cpu_ms"] = f.cpuMax;
  state.counters["mean_cpu_ms"] = f.CpuMean();
  state.counters["frames"] = f.count;
}

Frames gReference;

void BM_Browser_Scroll50(benchmark::State& state) {
  Browser& b = Shared();
  for (auto _ : state) {
    OnlineLevelMenu* m = b.Open();
    if (Browser::Rows(m) != 50) {
      state.SkipWithError("the first page did not load");
      return;
    }
    gReference = ScrollDownAndUp(m);
    state.SetIterationTime(gReference.sum / 1000);
  }
  Report(state, gReference);
}

void BM_Browser_Load(benchmark::State& state) {
  Browser& b = Shared();
  Frames f;
  for (auto _ : state) {
    OnlineLevelMenu* m = b.Open();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Browser::Rows(m) < kLevels && std::chrono::steady_clock::now() < deadline) {
      m->_scroll->SetVerticalNormalizedPosition(0);
      f.Add();
    }
    // The last pictures come in after the last page.
    while (!Browser::PicturesShown(m) && std::chrono::steady_clock::now() < deadline) f.Add();
    if (Browser::Rows(m) != kLevels) {
      state.SkipWithError("the list did not reach 500 rows");
      return;
    }
    state.SetIterationTime(f.sum / 1000);
  }
  Report(state, f);
  state.counters["rows"] = kLevels;
}

void BM_Browser_Scroll500(benchmark::State& state) {
  Browser& b = Shared();
  Frames f;
  for (auto _ : state) {
    OnlineLevelMenu* m = b.Open();
    Browser::WaitFor([&] {
      m->_scroll->SetVerticalNormalizedPosition(0);
      return Browser::Rows(m) >= kLevels;
    });
    Browser::WaitForPictures(m);
    if (Browser::Rows(m) != kLevels) {
      state.SkipWithError("the list did not reach 500 rows");
      return;
    }
    f = ScrollDownAndUp(m);
    state.SetIterationTime(f.sum / 1000);
  }
  Report(state, f);
  if (gReference.count) {
    state.counters["max_ratio_to_50"] = f.max / gReference.max;
    state.counters["mean_ratio_to_50"] = f.Mean() / gReference.Mean();
    state.counters["cpu_max_ratio_to_50"] = f.cpuMax / gReference.cpuMax;
  }
}

BENCHMARK(BM_Browser_Scroll50)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Browser_Load)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Browser_Scroll500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace umb

BENCHMARK_MAIN();
