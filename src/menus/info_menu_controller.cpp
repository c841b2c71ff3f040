/*
 * Marks the about scene for analytics, returns to the main menu through home on the back key, and
 * keeps the background music in step with the app's pause and focus.
 */
#include "menus/info_menu_controller.h"

#include "core/scene_manager.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "menus/menu_back_key.h"

namespace umb {

void InfoMenuController::Start() { AnalyticsHelper::Instance().SetScene(AnalyticsHelper::Scene::About); }

void InfoMenuController::home() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadMainMenu();
  AnalyticsHelper::Instance().TrackButton(AnalyticsHelper::Scene::About, "btn_back");
}

void InfoMenuController::Update() {
  if (MenuBackKeyFree()) home();
}

void InfoMenuController::OnApplicationPause(bool paused) {
  if (paused) AudioManager::pauseBackgroundMusic();
  else AudioManager::resumeBackgroundMusic();
}

// Losing focus counts as a pause, so both events drive the same music switch.
void InfoMenuController::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

}  // namespace umb
