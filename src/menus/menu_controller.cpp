/*
 * Handles the main menu's button presses and keeps the sound pair, the editor button and the cloud
 * undo offer in step with saved state. Start prepares the global data and old saves first, then
 * refreshes those three displays. Cloud saving is a chain of callbacks: the player picks a
 * direction, _isSave holds it, a comparison of both copies is shown, and a yes there starts the
 * transfer. Dialog callbacks hold a Ref to the menu and test it, because an answer may come after
 * the menu is gone.
 */
#include "menus/menu_controller.h"

#include <string>

#include "core/common_utils.h"
#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/scene_manager.h"
#include "persistence/data_helper.h"
#include "persistence/user_default.h"
#include "platform/browser/system_browser.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "services/analytics/analytics_helper.h"
#include "services/cloud/cloud_compare_dialog.h"
#include "services/cloud/user_cloud_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"
#include "ui/dialogs/loading_dialog_controller.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
void Track(const char* button) { AH::Instance().TrackButton(AH::Scene::Menu, button); }
// The check lets callers pass buttons that were not placed, such as the open editor button and its
// badge when the editor scene is a placeholder.
void SetShown(GameObject* o, bool shown) {
  if (NotDestroyed(o)) o->SetActive(shown);
}
}  // namespace

// Swaps the three characters "{0}" for the number, so 16 gives "Complete level 16". The notice has
// to keep its "{0}": without it find returns npos and replace throws.
std::string MenuController::LockedEditorNotice(int minLevel) {
  std::string text = kLockedEditorNotice;
  auto at = text.find("{0}");
  return text.replace(at, 3, std::to_string(minLevel));
}

void MenuController::Start() {
  GlobalDataManager::Instance().Initialize();
  updateSoundButtonMenu();
  // Old data is converted before the editor button and the undo offer are worked out, so both read
  // the converted state.
  DataHelper::Instance().convertOldData();
  UpdateEditorButton();
  UpdateCloudUndoOffer();
  AH::Instance().SetScene(AH::Scene::Menu);
}

void MenuController::Update() {
  if (LoadingDialogController::LiveCount() == 0 && Input::backKeyPressed()) handleBackButton();
}

void MenuController::updateSoundButtonMenu() {
  bool sound = AudioManager::getHasSound();
  // The two fields are named after the state they show: turnOnSoundButton is the one visible while
  // sound is on.
  SetShown(turnOnSoundButton, sound);
  SetShown(turnOffSoundButton, !sound);
}

void MenuController::UpdateEditorButton() {
  // Begins from the locked look, so a locked editor needs no branch of its own further down.
  SetShown(_btnLevelEditorNew, false);
  SetShown(_levelEditorLocked, true);
  auto& data = GlobalDataManager::Instance();
  bool checked = UserDefault::GetBool(UserDefault::KEY_CHECK_STATUS_LEVEL_EDITOR, false, false);
  bool badge = UserDefault::GetBool(UserDefault::KEY_BADGE_LEVEL_EDITOR_BTN, true, false);
  // Runs once per set of saved data, as the check flag is stored right away. The badge defaults to
  // true, so false here means OnButtonCreateLevel has already cleared it. A badge cleared after
  // this first check no longer forces the editor open.
  if (!checked) {
    UserDefault::SetBool(UserDefault::KEY_CHECK_STATUS_LEVEL_EDITOR, true, false);
    // A player who opened the editor in an older version keeps it open whatever the progress.
    if (!badge) {
      UserDefault::SetBool(UserDefault::KEY_FORCE_OPEN_LEVEL_EDITOR, true, false);
      // Global data was initialized earlier in Start, so the flag is set on the live object as
      // well as stored, before the unlock state is asked for below.
      data.ForceOpenLevelEditor = true;
    }
    UserDefault::Flush();
  }
  data.WasLevelEditorUnlocked = data.IsLevelEditorUnlocked();
  if (data.WasLevelEditorUnlocked) {
    SetShown(_levelEditorLocked, false);
    SetShown(_btnLevelEditorNew, true);
    SetShown(_badgeLevelEditor, badge);
  }
}

void MenuController::TryUpdateEditorButton() {
  // Waits for the end of the frame, so changes made during the rest of this frame are in place
  // when the lock state is read.
  CommonUtils::RunFunctionAtEndOfFrame(this, [this] { UpdateEditorButton(); });
}

void MenuController::startNewGame() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_LEVEL_SELECT, GameConfig::TRANSITION_TIME_FAST, true);
  Track("btn_play");
}

void MenuController::showStatsScene() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_STATS, GameConfig::TRANSITION_TIME_FAST, true);
  Track("btn_stats");
}

void MenuController::turnOnSound() {
  // Sound goes on before the click is played so that the click can be heard; turnOffSound plays it
  // first for the same reason.
  AudioManager::turnOnSound();
  AudioManager::playSound(SoundType::CLICK);
  updateSoundButtonMenu();
  Track("btn_sound_on");
}

void MenuController::turnOffSound() {
  AudioManager::playSound(SoundType::CLICK);
  AudioManager::turnOffSound();
  updateSoundButtonMenu();
  Track("btn_sound_off");
}

void MenuController::showAbout() {
  AudioManager::playSound(SoundType::CLICK);
  SceneManager::Instance().loadScene(GameConfig::SCENE_INFO, GameConfig::TRANSITION_TIME_FAST, true);
  Track("btn_about");
}

void MenuController::OnButtonCreateLevel() {
  AudioManager::playSound(SoundType::CLICK);
  auto& data = GlobalDataManager::Instance();
  if (data.IsLevelEditorUnlocked()) {
    // The first visit to the editor retires the "NEW" badge for good, and the flush stores that
    // before the scene changes.
    UserDefault::SetBool(UserDefault::KEY_BADGE_LEVEL_EDITOR_BTN, false, false);
    UserDefault::Flush();
    SceneManager::Instance().loadScene(GameConfig::SCENE_EDITOR_FUNCTIONS);
  } else {
    ConfirmDialog::ShowNotice(LockedEditorNotice(data.LevelEditorMinLevel));
  }
}

void MenuController::rateTouched() {
  AudioManager::playSound(SoundType::CLICK);
  SystemBrowser::Open(GameConfig::STORE_URL);
  Track("btn_rate");
}

void MenuController::doShowShop() {
  AudioManager::playSound(SoundType::CLICK);
  purchases->OpenOrbShop(AH::Scene::Menu);
}

void MenuController::showSaveLoadDialog() {
  AudioManager::playSound(SoundType::CLICK);
  Track("btn_cloud_save");
  ConfirmDialog* d = ConfirmDialog::ShowConfirm("Save/Load your game data on cloud.");
  // Without a dialog there is no one to ask, so no transfer is started.
  if (!d) return;
  d->SetLeftButtonText("Load");
  d->SetLeftButtonColor(ConfirmDialog::ButtonColor::GREEN);
  d->SetRightButtonText("Save");
  d->SetRightButtonColor(ConfirmDialog::ButtonColor::GREEN);
  d->SetButtonCloseEnabled(true);
  // The answer is taken as isSave, so true has to belong to the right button, "Save", and false to
  // "Load".
  d->SetResultCallback([self = Ref(this)](bool isSave) {
    if (MenuController* menu = self.Get()) menu->onSaveLoadCallback(isSave);
  });
}

void MenuController::onSaveLoadCallback(bool isSave) {
  // Kept in a member because the direction is needed twice more: to prepare the comparison and,
  // after the player's answer, to run the transfer.
  _isSave = isSave;
  doShowConfirmSaveLoadData();
}

void MenuController::doShowConfirmSaveLoadData() {
  UserCloudHelper::PrepareSaveLoad(_isSave, [self = Ref(this)](const CloudPeek& peek) {
    // The cloud copy may arrive after the player has left the menu; then no comparison is shown
    // over another scene.
    if (!IsAlive(self)) return;
    if (CloudCompareDialog* d = CloudCompareDialog::ShowDialog(peek))
      d->SetResultCallback([self](bool result) {
        if (MenuController* menu = self.Get()) menu->onSaveLoadConfirmCallback(result);
      });
  });
}

void MenuController::onSaveLoadConfirmCallback(bool result) {
  Track(_isSave ? "btn_cloud_save_yes" : "btn_cloud_save_no");
  if (result) UserCloudHelper::doSaveLoadData(_isSave);
}

void MenuController::OnButtonUndoCloudLoad() {
  AudioManager::playSound(SoundType::CLICK);
  UserCloudHelper::UndoLoad();
  // Asked again after the undo, so the button goes away once there is nothing left to undo.
  UpdateCloudUndoOffer();
}

void MenuController::UpdateCloudUndoOffer() { SetShown(_btnCloudUndo, UserCloudHelper::CanUndoLoad()); }

void MenuController::showExitConfirm() {
  AudioManager::playSound(SoundType::CLICK);
  if (ConfirmDialog* d = ConfirmDialog::ShowConfirm("Leave Umbrafen?"))
    d->SetResultCallback([self = Ref(this)](bool yes) {
      if (MenuController* menu = self.Get(); yes && menu) menu->onYesHideExitConfirmDialogCompleted();
    });
}

void MenuController::onYesHideExitConfirmDialogCompleted() {
  // Settings are flushed before Quit, since nothing after it can be relied on to run.
  UserDefault::Flush();
  Engine::Instance().Quit();
}

}  // namespace umb
