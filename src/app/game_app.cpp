#include "app/game_app.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/content.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "economy/data_manager.h"
#include "online/auth_manager.h"
#include "online/function_manager.h"
#include "online/online_level_link.h"
#include "persistence/profile_session.h"
#include "persistence/user_default.h"
#include "platform/ads/ads_system.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/http_backend.h"
#include "platform/backend/make_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/files/data_folder.h"
#include "platform/files/game_data.h"
#include "platform/input/input_system.h"
#include "platform/log/debug.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/services/server_game_services.h"
#include "platform/tween/tween_system.h"
#include "play/local_runs.h"
#include "server/verifier_locator.h"
#include "platform/ui/ui_install.h"
#include "ui/audio/audio_manager.h"

namespace umb {

namespace {

constexpr const char* kServerSettingFile = "server.url";

std::string TrimmedLine(std::string text) {
  auto end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

std::string GameApp::ServerUrl() const {
  if (!_options.serverUrl.empty()) return _options.serverUrl;
  if (const char* env = std::getenv("UMB_SERVER_URL"); env && *env) return env;
  if (auto text = DataFolder::Profile().Read(kServerSettingFile)) return TrimmedLine(*text);
  return {};
}

void GameApp::FindGameData() {
  const char* env = std::getenv(GameData::kOverrideVariable);
  std::string why;
  // Installed: PREFIX/bin/../share/umbrafen; in the build tree: the build's share/umbrafen.
  auto root = GameData::Find(GameData::ProgramFolder(), {UMB_DATA_FROM_BIN, UMB_DATA_FROM_BUILD}, env ? env : "", &why);
  GameData::Use(root);
  Debug::Log(root.empty() ? "Game data: none (" + why + ")" : "Game data: " + root.string());
}

bool GameApp::InstallSystems(std::string& error) {
  Engine& engine = Engine::Instance();
  // Headless runs read only the scripted finger; a window also takes the mouse, touches, keys and pads.
  auto input = std::make_unique<InputSystem>(!_options.headless);
  if (!_options.inputScript.empty()) {
    try {
      input->LoadScript(_options.inputScript);
    } catch (const std::exception& e) {
      error = std::string("the input script cannot be used: ") + e.what();
      return false;
    }
  }
  engine.AddSystem(std::move(input));

  RenderOptions render;
  render.headless = _options.headless;
  render.width = _options.width;
  render.height = _options.height;
  render.fullscreen = _options.fullscreen;
  render.forceSoftware = _options.software;
  render.fitDisplay = !_options.sizeGiven;
  render.iconFile = GameData::File(GameData::kMarker).string();
  RenderSystem* renderSystem = nullptr;
  try {
    auto system = std::make_unique<RenderSystem>(render);
    renderSystem = system.get();
    engine.AddSystem(std::move(system));
  } catch (const std::exception& e) {
    error = std::string("no picture can be drawn: ") + e.what();
    return false;
  }
  for (const auto& shot : _options.screenshots) renderSystem->RequestScreenshot(shot.frame, shot.path);

  engine.AddSystem(std::make_unique<PhysicsSystem>());
  engine.AddSystem(std::make_unique<TweenSystem>());
  engine.AddSystem(std::make_unique<AudioSystem>());
  engine.AddSystem(std::make_unique<AdsSystem>(renderSystem));
  InstallInterface();
  // Without a sound card (or headless) the device stays null and players still keep time.
  AudioDevice::Instance().Open(_options.headless);
  return true;
}

bool GameApp::ConnectBackend(std::string& error) {
  std::string url = ServerUrl();
  auto serverFolder = DataFolder::Profile().Root() / "server";
  try {
    std::filesystem::create_directories(serverFolder);
    BackendOptions options;
    // The embedded server checks recorded wins with the program installed beside the game.
    options.verifierPath = VerifierLocator::Find(GameData::ProgramFolder().string());
    auto backend = MakeBackend(url, serverFolder.string(), options);
    auto http = std::dynamic_pointer_cast<HttpBackend>(backend);
    std::shared_ptr<GameServices> services;
    if (http) services = std::make_shared<ServerGameServices>(http->Connection());
    _services = BuildServiceSet(std::move(backend), std::move(services));
  } catch (const std::exception& e) {
    error = std::string("the online services cannot start: ") + e.what();
    return false;
  }
  Debug::Log(url.empty() ? "Online services: the embedded server" : "Online services: " + url);
  return true;
}

void GameApp::CreatePersistentObjects() {
  // Managers that live across every scene, as the scenes expect to find them.
  AudioManager::CreateDefault();
  DataManager::Create(_services.backend.get());
  // The online identity first: a kept backend account and a stored user id sign the player in silently.
  AuthManager::Instance();
  FunctionManager::Instance();
}

std::string GameApp::StartScene() const {
  if (!_options.scene.empty()) return _options.scene;
  if (!_options.openLevel.empty()) return std::string(GameConfig::SCENE_ONLINE_LEVEL_LIST);
  return std::string(GameConfig::SCENE_MAIN_MENU);
}

int GameApp::Start() {
  std::string error;
  GameConfig::LoadSettings();
  if (!ProfileSession::Start(_options.profile, _options.dataDir)) {
    std::fprintf(stderr, "umbrafen: the profile folder for \"%s\" cannot be used\n", _options.profile.c_str());
    return 1;
  }
  FindGameData();
  // The player's own best runs live in the profile (ghosts); tools and tests that play levels keep none.
  LocalRuns::Enable(true);
  if (!InstallSystems(error) || !ConnectBackend(error)) {
    std::fprintf(stderr, "umbrafen: %s\n", error.c_str());
    Shutdown();
    return 1;
  }
  RegisterGameContent(_services);
  CreatePersistentObjects();
  if (!_options.openLevel.empty()) {
    // A link opens over the NEW list, as if the player had come to it from the editor hub.
    GlobalDataManager::Instance().LevelType = LevelListType::TopNew;
    OnlineLevelLink::Request(_options.openLevel);
  }
  std::string scene = StartScene();
  if (!Scenes::LoadImmediate(scene)) {
    std::fprintf(stderr, "umbrafen: no scene named \"%s\"\n", scene.c_str());
    Shutdown();
    return 2;
  }
  Time::setTargetFrameRate(60);
  return 0;
}

int GameApp::Run() {
  if (int code = Start()) return code;
  Engine::Instance().Run(_options.frames, _options.headless, _options.headless && _options.realtime);
  int code = 0;
  if (auto* render = Engine::Instance().GetSystem<RenderSystem>()) {
    // A screenshot asked for and not written is a failed run, so scripts notice a picture that is missing.
    for (const auto& asked : _options.screenshots) {
      const RenderSystem::ScreenshotResult* taken = nullptr;
      for (const auto& shot : render->screenshotResults())
        if (shot.path == asked.path && shot.frame == asked.frame) taken = &shot;
      if (taken && taken->ok) continue;
      std::string why = taken ? taken->error : "the run ended before frame " + std::to_string(asked.frame);
      std::fprintf(stderr, "umbrafen: screenshot %s: %s\n", asked.path.c_str(), why.c_str());
      code = 3;
    }
  }
  Shutdown();
  return code;
}

void GameApp::Shutdown() {
  // Progress written since the last flush must not be lost on a normal exit.
  UserDefault::Flush();
  Engine::Instance().ResetWorld();
  UninstallGameContent();
  Engine::Instance().RemoveAllSystems();
  _services = ServiceSet{};
  AudioDevice::Instance().Close();
  ProfileSession::End();
}

}  // namespace umb
