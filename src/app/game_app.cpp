#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/physics/physics_system.h"

namespace umb {

namespace {
constexpr const char* kBootScene = "Boot";
}

bool GameApp::InstallSystems(std::string& /*error*/) {
  Engine::Instance().AddSystem(std::make_unique<PhysicsSystem>());
  return true;
}

void GameApp::RegisterContent() {
  // A scene with nothing in it, so that the frame loop can run before any game scene is connected.
  Scenes::Register(kBootScene, [] {});
}

std::string GameApp::StartScene() const {
  if (!_options.scene.empty()) return _options.scene;
  return kBootScene;
}

int GameApp::Run() {
  std::string error;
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
  Engine::Instance().ResetWorld();
  Engine::Instance().RemoveAllSystems();
  return 0;
}

}  // namespace umb
