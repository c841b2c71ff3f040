/*
 * Fills the gaps in the scene table with one-object scenes and remembers which names it filled.
 * When such a scene starts, it releases the waiting fader, so a load without automatic fade back
 * still uncovers the screen.
 */
#include "core/placeholder_scenes.h"

#include "core/fader.h"
#include "core/game_config.h"
#include "core/placeholder_scene.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/log/debug.h"

namespace umb {

void PlaceholderScene::Start() {
  Debug::Log("Placeholder scene " + gameObject()->name() + " started");
  // Faders that have not begun their load are skipped; they are still covering the old scene.
  for (Fader* fader : FindObjectsOfType<Fader>())
    if (fader->isLoadStarted()) fader->DoFadeOutLoading();
}

namespace {
std::vector<std::string>& Placeholders() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

bool IsPlaceholderScene(const std::string& name) {
  // Having been registered here is not enough: the name must also still exist in the scene table.
  for (const auto& n : Placeholders())
    if (n == name) return Scenes::Exists(name);
  return false;
}

std::vector<std::string> RegisterPlaceholderScenes() {
  static constexpr std::string_view kNames[] = {
      GameConfig::SCENE_MAIN_MENU,      GameConfig::SCENE_LEVEL_SELECT,     GameConfig::SCENE_STATS,
      GameConfig::SCENE_INFO,           GameConfig::SCENE_GAME_END,         GameConfig::SCENE_LEVEL,
      GameConfig::SCENE_EDIT_LEVEL,     GameConfig::SCENE_EDIT_LEVEL_LIST,  GameConfig::SCENE_EDITOR_FUNCTIONS,
      GameConfig::SCENE_ONLINE_LEVEL_LIST,
  };
  std::vector<std::string> registered;
  for (std::string_view view : kNames) {
    std::string name(view);
    // Existing scenes win, so real ones have to be registered before this runs.
    if (Scenes::Exists(name)) continue;
    // The name is captured by copy because the builder runs later, after this loop's string is
    // gone.
    Scenes::Register(name, [name] { GameObject::Create(name)->AddComponent<PlaceholderScene>(); });
    registered.push_back(name);
    Placeholders().push_back(name);
  }
  return registered;
}

}  // namespace umb
