/*
 * Runs one GameApp at a time behind static calls, with the caller driving the frames. Start builds
 * the app over a temporary folder named after the process id, a scene or level is then loaded, and
 * Step advances it. Stop shuts the app down before deleting the folder. Loading and stepping go
 * through the engine's global state, so they belong between a successful Start and Stop.
 */
#include "bench/game/game_harness.h"

#include <sys/resource.h>

#include <filesystem>

#include "app/game_app.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/log/debug.h"
#include "platform/engine/world.h"
#include "platform/render/render_system.h"
#include "play/camera_move_start.h"

namespace umb {

namespace {
std::unique_ptr<GameApp> g_app;
std::filesystem::path g_folder;

RenderSystem* Render() { return Engine::Instance().GetSystem<RenderSystem>(); }

std::string InputPath(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/Level%03d.input", number);
  return std::string(UMB_LEVELS_DIR) + name;
}
}  // namespace

// Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is a high-water mark and does
// not drop when a level is unloaded.
double PeakMemoryMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

bool GameHarness::Start(Mode mode, int width, int height) {
  Stop();
  Debug::SetStderrEnabled(false);
  g_folder = std::filesystem::temp_directory_path() / ("umb_game_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(g_folder);
  AppOptions o;
  o.headless = mode == Mode::Headless;
  o.software = true;
  o.width = width;
  o.height = height;
  o.dataDir = g_folder.string();
  o.scene = "Boot";
  g_app = std::make_unique<GameApp>(o);
  // A failed start drops the app, so running() reports false and a later Start can try again.
  if (g_app->Start() != 0) {
    g_app.reset();
    return false;
  }
  return true;
}

void GameHarness::Stop() {
  if (!g_app) return;
  g_app->Shutdown();
  g_app.reset();
  std::filesystem::remove_all(g_folder);
}

bool GameHarness::running() { return g_app != nullptr; }

bool GameHarness::ShowScene(const std::string& name) {
  // Input state and time scale outlive a scene, so both are reset before the load to keep one run
  // from affecting the next.
  Input::Reset();
  Time::setTimeScale(1);
  return Scenes::LoadImmediate(name);
}

bool GameHarness::PlayBuiltIn(int number) {
  auto* input = Engine::Instance().GetSystem<InputSystem>();
  input->SetScript(InputScript::Load(InputPath(number)));
  GlobalDataManager::Instance().PlayType = LevelPlayType::Normal;
  GlobalDataManager::Instance().CurrentMapData.clear();
  // The stored level counts from zero, so built-in level 86 is stored as 85.
  UserDefault::setCurrentLevel(number - 1);
  return ShowScene(std::string(GameConfig::SCENE_LEVEL));
}

bool GameHarness::PlayDocument(const std::string& stored) {
  // An empty script replaces any recording left by an earlier PlayBuiltIn, which would otherwise
  // go on driving this level.
  Engine::Instance().GetSystem<InputSystem>()->SetScript(InputScript());
  GlobalDataManager::Instance().PlayType = LevelPlayType::Online;
  GlobalDataManager::Instance().CurrentMapData = stored;
  UserDefault::setCurrentLevel(-100);
  return ShowScene(std::string(GameConfig::SCENE_LEVEL));
}

void GameHarness::SkipStartPan() {
  if (auto* pan = FindObjectOfType<CameraMoveStart>()) pan->DoSkip();
}

void GameHarness::Step(bool draw) {
  // Set ahead of the step because it decides whether that same frame draws.
  if (RenderSystem* r = Render()) r->setDrawEveryFrame(draw);
  Engine::Instance().Step(1.0f / 60.0f);
}

void GameHarness::EmptyFrame() {
  Renderer2D* r = renderer();
  r->BeginFrame({0, 0, 0, 1});
  r->EndFrame();
}

Renderer2D* GameHarness::renderer() { return Render() ? &Render()->renderer() : nullptr; }

}  // namespace umb
