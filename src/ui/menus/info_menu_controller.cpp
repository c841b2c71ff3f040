/*
 * Takes three simple screens back to the main menu. Each Update polls MenuBackKeyFree and, when it
 * holds, calls the screen's own back method, so the key has the same effect as calling that method
 * directly. The about screen also pauses and resumes the background music with the application.
 */
#include "ui/menus/info_menu_controller.h"

#include "core/scene_manager.h"
#include "platform/input/input.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/loading_dialog_controller.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
}

bool MenuBackKeyFree() {
  if (!Input::backKeyPressed() || LoadingDialogController::LiveCount() > 0) return false;
  // An open dialog closes on that key itself; the screen behind it stays.
  DialogManager* m = DialogManager::Instance();
  // A missing manager counts as no open dialog, so the key still works on a screen without one.
  return !(m && m->DialogCount() > 0);
}

void InfoMenuController::Start() { AH::Instance().SetScene(AH::Scene::About); }

void InfoMenuController::home() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadMainMenu();
  AH::Instance().TrackButton(AH::Scene::About, "btn_back");
}

void InfoMenuController::Update() {
  if (MenuBackKeyFree()) home();
}

void InfoMenuController::OnApplicationPause(bool paused) {
  if (paused) AudioManager::pauseBackgroundMusic();
  else AudioManager::resumeBackgroundMusic();
}

// Losing focus counts as a pause, so when both events arrive the audio manager gets the same call
// twice.
void InfoMenuController::OnApplicationFocus(bool focused) { OnApplicationPause(!focused); }

void EndingMenuController::backToMenu() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadMainMenu();
  AH::Instance().TrackButton(AH::Scene::End, "btn_back");
}

void EndingMenuController::Update() {
  if (MenuBackKeyFree()) backToMenu();
}

void AreaSelectController::OnBackButtonTouched() { SceneManager::Instance().loadMainMenu(); }

void AreaSelectController::Update() {
  if (MenuBackKeyFree()) OnBackButtonTouched();
}

}  // namespace umb
