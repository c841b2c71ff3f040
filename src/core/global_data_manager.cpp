/*
 * Records what is to be played or edited, then asks SceneManager to change the scene, so the next
 * scene can read the request from this one shared object. Built-in levels are identified by the
 * stored current level, while editor and online play store a marker there and carry the level's
 * text in CurrentMapData. A restart goes back through the same entry points.
 */
#include "core/global_data_manager.h"

#include "core/flow_services.h"
#include "core/game_config.h"
#include "core/scene_manager.h"
#include "persistence/user_default.h"

namespace umb {
namespace {
constexpr int kNoBuiltInLevel = -100;  // stored current level while an editor or online level runs
}  // namespace

GlobalDataManager& GlobalDataManager::Instance() {
  static GlobalDataManager* instance = [] {
    auto* m = new GlobalDataManager();  // process lifetime: never destroyed
    m->Initialize();
    return m;
  }();
  return *instance;
}

void GlobalDataManager::Initialize() {
  // Runs again on later calls too, so a flag changed in storage is picked up without a restart.
  ForceOpenLevelEditor = UserDefault::GetBool(UserDefault::KEY_FORCE_OPEN_LEVEL_EDITOR, false, false);
}

void GlobalDataManager::DoPlayNormalLevel(int /*level*/) {
  PlayType = LevelPlayType::Normal;
  CurrentMapData.clear();
  // No automatic fade back: the screen stays covered until DoFadeOutLoading is called on the
  // fader.
  SceneManager::Instance().loadScene(GameConfig::SCENE_LEVEL, GameConfig::TRANSITION_TIME_NORMAL, false);
  FlowServices::Installed().ReportAnalyticsScene("scene_normal_level");
}

bool GlobalDataManager::DoPlayEditingLevel() {
  auto document = FlowServices::Installed().ReadLevelFile(UserDefault::GetCurrentEditLevelId());
  // The file is read before any state is touched, so a failure leaves the previous request intact.
  if (!document) return false;
  UserDefault::setCurrentLevel(kNoBuiltInLevel);
  CurrentMapData = std::move(*document);
  PlayType = LevelPlayType::Editor;
  SceneManager::Instance().LoadSceneNoFade(GameConfig::SCENE_LEVEL);
  FlowServices::Installed().ReportAnalyticsScene("scene_play_test");
  return true;
}

void GlobalDataManager::DoPlayOnlineLevel(const std::string& levelId, const std::string& data, float diff) {
  PlayType = LevelPlayType::Online;
  CurrentMapData = data;
  CurrentLevelId = levelId;
  CurrentLevelDiff = diff;
  UserDefault::setCurrentLevel(kNoBuiltInLevel);
  SceneManager::Instance().loadScene(GameConfig::SCENE_LEVEL);
  FlowServices::Installed().ReportAnalyticsScene("scene_online_level");
}

void GlobalDataManager::DoEditLevel(const std::string& levelId) {
  PlayType = LevelPlayType::Editor;
  UserDefault::SetCurrentEditLevelId(levelId);
  UserDefault::setCurrentLevel(kNoBuiltInLevel);
  SceneManager::Instance().loadScene(GameConfig::SCENE_EDIT_LEVEL);
}

void GlobalDataManager::ResetCurrentLevel() {
  switch (PlayType) {
    case LevelPlayType::Normal:
      SceneManager::Instance().loadCurrentLevel();
      return;
    case LevelPlayType::Editor:
      DoPlayEditingLevel();
      return;
    case LevelPlayType::Online: {
      auto document = FlowServices::Installed().ReadLevelFile(CurrentLevelId);
      // Missing storage and an empty text, which stands for a missing file, both end in the error
      // notice.
      if (document && !document->empty()) {
        // CurrentLevelId is passed by reference and assigned to itself inside, which leaves a
        // string unchanged.
        DoPlayOnlineLevel(CurrentLevelId, *document, CurrentLevelDiff);
        return;
      }
      auto toList = [] { SceneManager::Instance().loadScene(GameConfig::SCENE_ONLINE_LEVEL_LIST); };
      // Without a notice dialog there is nothing to wait for: go back to the list at once.
      if (!FlowServices::Installed().ShowNotice("Level error! Please try again later!", toList)) toList();
      return;
    }
  }
}

bool GlobalDataManager::IsLevelEditorUnlocked() const {
  if (ForceOpenLevelEditor) return true;
  // With the default of 20 this checks numbers 1 to 20 inclusive, and the first one without a time
  // above 0.1 s decides.
  for (int number = 1; number <= LevelEditorMinLevel; ++number)
    if (UserDefault::getTimeByLevel(number) <= 0.1f) return false;
  return true;
}

}  // namespace umb
