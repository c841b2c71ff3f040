#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "core/game_config.h"
#include "core/placeholder_scenes.h"
#include "persistence/profile_session.h"
#include "persistence/user_default.h"
#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics_system.h"
#include "platform/tween/tween_system.h"

namespace umb {

namespace {
constexpr const char* kBootScene = "Boot";
}

bool GameApp::InstallSystems(std::string& /*error*/) {
  Engine::Instance().AddSystem(std::make_unique<PhysicsSystem>());
  Engine::Instance().AddSystem(std::make_unique<TweenSystem>());
  Engine::Instance().AddSystem(std::make_unique<AudioSystem>());
  // Without a sound card (or headless) the device stays null and players still keep time.
  AudioDevice::Instance().Open(_options.headless);
  return true;
}

void GameApp::RegisterContent() {
  // A scene with nothing in it, for runs that only need the frame loop.
  Scenes::Register(kBootScene, [] {});
  // Scenes not built yet stand as empty placeholders so the flow between scenes runs end to end.
  RegisterPlaceholderScenes();
}

std::string GameApp::StartScene() const {
  if (!_options.scene.empty()) return _options.scene;
  return std::string(GameConfig::SCENE_MAIN_MENU);
}

int GameApp::Run() {
  std::string error;
  GameConfig::LoadSettings();
  if (!ProfileSession::Start(_options.profile, _options.dataDir)) {
    std::fprintf(stderr, "umbrafen: the profile folder for \"%s\" cannot be used\n", _options.profile.c_str());
    return 1;
  }
  if (!InstallSystems(error)) {
    std::fprintf(stderr, "umbrafen: %s\n", error.c_str());
    return 1;
  }
  RegisterContent();
  std::string scene = StartScene();
  if (!Scenes::LoadImmediate(scene)) {
    std::fprintf(stderr, "umbrafen: no scene named \"%s\"\n", scene.c_str());
    return 2;
  }
  Time::setTargetFrameRate(60);
  Engine::Instance().Run(_options.frames, _options.headless);
  // Progress written since the last flush must not be lost on a normal exit.
  UserDefault::Flush();
  Engine::Instance().ResetWorld();
  Engine::Instance().RemoveAllSystems();
  AudioDevice::Instance().Close();
  ProfileSession::End();
  return 0;
}

}  // namespace umb
