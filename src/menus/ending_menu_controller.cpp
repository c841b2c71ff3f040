/*
 * Polls the back key each frame and leaves the ending through backToMenu, which plays the click,
 * asks for the main menu and tracks the press.
 */
#include "menus/ending_menu_controller.h"

#include "core/scene_manager.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "menus/menu_back_key.h"

namespace umb {

void EndingMenuController::backToMenu() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadMainMenu();
  AnalyticsHelper::Instance().TrackButton(AnalyticsHelper::Scene::End, "btn_back");
}

void EndingMenuController::Update() {
  if (MenuBackKeyFree()) backToMenu();
}

}  // namespace umb
