/*
 * Changes scenes, with or without a fade, and moves the player's stored progress through the
 * built-in levels. Fades are handed to a Fader object, which does the actual load once the screen
 * is covered. Progress lives in UserDefault: unlocking writes the next level there, and
 * loadCurrentLevel later reads it to choose between the play scene and the end scene. Built-in
 * play passes through GlobalDataManager, which calls back into loadScene.
 */
#include "core/scene_manager.h"

#include "core/fader.h"
#include "core/flow_services.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "platform/log/debug.h"

namespace umb {

SceneManager& SceneManager::Instance() {
  static SceneManager instance;
  return instance;
}

Fader* SceneManager::loadScene(std::string_view sceneName) {
  return loadScene(sceneName, GameConfig::TRANSITION_TIME_NORMAL, true);
}

// Returns before the load has happened; the result is null when the scene is unknown, and then
// neither the time scale nor the dialogs are touched.
Fader* SceneManager::loadScene(std::string_view sceneName, float speed, bool autoStart) {
  std::string name(sceneName);
  // Fading out towards a scene that does not exist would leave the screen black for good.
  if (!Scenes::Exists(name)) {
    Debug::Log("SceneManager: no scene named \"" + name + "\"");
    return nullptr;
  }
  GameObject* object = GameObject::Create("Fader");
  Fader* fader = object->AddComponent<Fader>();
  fader->fadeColor = Rgba{0, 0, 0, 1};
  fader->alpha = 0;
  fader->fadeSpeed = speed;
  fader->sceneName = name;
  fader->autoStart = autoStart;
  fader->StartFade();
  // A scene left while paused would otherwise hand its stopped time to the next one.
  Time::setTimeScale(1);
  FlowServices::Installed().HideAllDialogs();
  return fader;
}

bool SceneManager::LoadSceneNoFade(std::string_view sceneName) {
  std::string name(sceneName);
  Time::setTimeScale(1);
  FlowServices::Installed().HideAllDialogs();
  if (!Scenes::Load(name)) {
    Debug::Log("SceneManager: no scene named \"" + name + "\"");
    return false;
  }
  return true;
}

void SceneManager::loadLevel(int level) { GlobalDataManager::Instance().DoPlayNormalLevel(level); }

void SceneManager::loadCurrentLevel() {
  int current = UserDefault::getCurrentLevel();
  // Levels run from 0 to 99, so a stored 100 means that nothing is left to play and leads to the
  // end scene.
  if (current < GameConfig::MAX_LEVELS) {
    loadLevel(current);
    return;
  }
  loadScene(GameConfig::SCENE_GAME_END, GameConfig::TRANSITION_TIME_NORMAL, true);
}

void SceneManager::loadMainMenu() {
  loadScene(GameConfig::SCENE_MAIN_MENU, GameConfig::TRANSITION_TIME_FAST, true);
}

// Unlocks the level's area along with the level and makes both current, so the stored area and
// level agree. The condition check comes last and may open a further area without making it
// current.
void SceneManager::OpenLevel(int level) {
  int area = GetAreaIndexByLevel(level);
  UserDefault::unlockArea(area);
  UserDefault::setCurrentArea(area);
  UserDefault::unlockLevel(level);
  UserDefault::setCurrentLevel(level);
  CheckUnlockAreaByCondition(level);
}

void SceneManager::unlockNextLevel() {
  int next = UserDefault::getCurrentLevel() + 1;
  if (next < 0) {
    // An editor or online play (-100) has no next built-in level; storing -99 would corrupt the progress.
    Debug::Log("SceneManager: unlockNextLevel ignored, current level is " + std::to_string(next - 1));
    return;
  }
  if (next < GameConfig::MAX_LEVELS) {
    OpenLevel(next);
    return;
  }
  // Past level 99 the search starts over for the first level still locked, such as one in an area
  // that was skipped.
  for (int level = 0; level < GameConfig::MAX_LEVELS; ++level) {
    if (!UserDefault::isLevelUnlocked(level)) {
      OpenLevel(level);
      return;
    }
  }
  // Everything is unlocked: storing 100 makes loadCurrentLevel show the end scene.
  UserDefault::setCurrentLevel(next);
}

// Level 25 lies in 20..39 and gives area 1; a level outside the table gives area 0.
int SceneManager::GetAreaIndexByLevel(int level) {
  for (const auto& area : GameConfig::AREA_LIST)
    if (area.FromLevel <= level && level <= area.ToLevel) return area.Index;
  return 0;
}

void SceneManager::CheckUnlockAreaByCondition(int level) {
  for (const auto& area : GameConfig::AREA_LIST) {
    // Open areas are skipped, so their notice is not shown again.
    if (UserDefault::isAreaUnlocked(area.Index)) continue;
    // A negative requirement never opens an area here. Area 5 requires 15, so opening level 15 or
    // a later one unlocks it together with its first level, 90.
    if (area.RequireLevel >= 0 && level >= area.RequireLevel) {
      UserDefault::unlockArea(area.Index);
      UserDefault::unlockLevel(area.FromLevel);
      ShowAreaUnlockedNotice();
    }
  }
}

}  // namespace umb
