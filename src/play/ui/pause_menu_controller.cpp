/*
 * Keeps a level paused and shows the panel that goes with it. The button, the back key and a
 * departing app all reach PauseGame, which sets isPaused and stops time; UpdateMenu then picks the
 * panel from that flag. LateUpdate puts the time scale back to 0 for as long as the flag is set,
 * so whatever restarts time here clears the flag too. The buttons that leave the level call
 * LeaveGame before they ask for the next scene. While dialogs are stacked the panels are left
 * alone until the last one is hidden.
 */
#include "play/ui/pause_menu_controller.h"

#include <vector>

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/preview_manager.h"
#include "core/scene_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "play/ui/game_ui_controller.h"
#include "play/ui/pause_ui_controller.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/base_dialog.h"
#include "ui/dialogs/confirm_dlg_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/loading_dialog_controller.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
std::vector<std::function<bool()>>& Blockers() {
  static std::vector<std::function<bool()>> b;
  return b;
}
bool AnyDialogStacked() {
  DialogManager* m = DialogManager::Instance();
  return m && m->DialogCount() > 0;
}
void Track(const char* button) { AH::Instance().TrackButton(AH::Scene::Pause, button); }
}  // namespace

void PauseMenuController::AddBackKeyBlocker(std::function<bool()> isOpen) { Blockers().push_back(std::move(isOpen)); }

void PauseMenuController::Awake() { _instance = this; }

void PauseMenuController::Start() {
  _dialogs = &DialogManager::GetOrCreate();
  _dialogHidden = _dialogs->OnEventDialogHide().AddListener([this] { OnDialogHidden(); });
}

void PauseMenuController::OnDestroy() {
  // A newer controller may have taken the slot in its Awake already; that one must stay.
  if (_instance == this) _instance = nullptr;
  // The tween writes to a raw Image pointer, so it must not outlive this interface.
  if (_blink) _blink->Kill();
  // The manager may be gone or replaced by now; the handle is only good for the one Start
  // subscribed to.
  if (IsAlive(_dialogs) && DialogManager::Instance() == _dialogs)
    _dialogs->OnEventDialogHide().RemoveListener(_dialogHidden);
}

// A pause taken while a dialog was open left the panels as they were; once the last dialog has gone the
// paused level shows its pause panel, so the frozen game always offers a way on.
void PauseMenuController::OnDialogHidden() {
  if (isPaused && !AnyDialogStacked()) UpdateMenu();
}

void PauseMenuController::Initialize() {
  isPaused = false;
  if (IsAlive(gameUi)) gameUi->Initialize(this);
  if (IsAlive(pauseUi)) pauseUi->Initialize();
  if (_blinkImage) _blinkImage->color.a = 0;
  // Runs last because it reads isPaused, which must be reset first, and hands it to gameUi after
  // its own Initialize.
  UpdateMenu();
}

void PauseMenuController::InitializeForPlayer(PlayerController* player, IGravityTimer* gravityTimer) {
  Initialize();
  SetPlayer(player);
  SetBlackShow(false);
  // Comes last: it ends with a second UpdateMenu, so the panels are refreshed once player and
  // timer are both set.
  SetGravityChanger(gravityTimer);
}

void PauseMenuController::UpdateMenu() {
  if (!IsAlive(gameUi) || !IsAlive(pauseUi)) return;
  // A test play from the editor keeps the game interface up even while paused and never shows the
  // pause panel; gameUi learns of the pause through its own UpdateMenu below.
  if (GlobalDataManager::Instance().IsEditorMode()) {
    gameUi->gameObject()->SetActive(true);
    pauseUi->gameObject()->SetActive(false);
  } else {
    pauseUi->gameObject()->SetActive(isPaused);
    gameUi->gameObject()->SetActive(!isPaused);
  }
  gameUi->UpdateMenu(isPaused);
}

void PauseMenuController::SetPlayer(PlayerController* player) {
  if (IsAlive(gameUi)) gameUi->SetPlayer(player);
}

void PauseMenuController::SetGravityChanger(IGravityTimer* changer) {
  if (IsAlive(gameUi)) gameUi->SetGravityChanger(changer);
  UpdateMenu();
}

void PauseMenuController::SetVisible(bool visible) {
  if (!IsAlive(gameUi)) return;
  gameUi->SetVisible(visible);
  if (GlobalDataManager::Instance().IsEditorMode()) gameUi->SetVisibleAllActive(visible);
}

void PauseMenuController::SetAlpha(float alpha) {
  if (IsAlive(gameUi)) gameUi->SetAlpha(alpha);
}

void PauseMenuController::DoAnimFadeIn() {
  if (IsAlive(gameUi)) gameUi->DoAnimFadeIn();
}

void PauseMenuController::DoBlink() {
  if (!_blinkImage) return;
  Image* img = _blinkImage;
  // A second death during a flash restarts it; two running tweens would both write the alpha.
  if (_blink) _blink->Kill();
  // Alpha falls evenly from 1 to 0, so with _blinkTime at 0.1 it is 0.5 after 0.05 seconds.
  // Unscaled time lets the flash finish even when the game is paused.
  _blink = Tweens::FromTo<float>([img](const float& a) { img->color.a = a; }, 1.0f, 0.0f, _blinkTime)
               ->SetEase(Ease::Linear)
               ->SetUnscaled()
               ->SetTarget(img->gameObject());
}

void PauseMenuController::ShowSkipHint(bool shown) {
  if (IsAlive(_skipHint)) _skipHint->SetActive(shown);
}

void PauseMenuController::SetBlackShow(bool show) {
  if (IsAlive(_blackBg)) _blackBg->SetActive(show);
}

void PauseMenuController::PauseGame() {
  isPaused = true;
  Time::setTimeScale(0);
  if (!AnyDialogStacked()) UpdateMenu();
}

void PauseMenuController::OnButtonPauseTouched() {
  AudioManager::playSound(SoundType::CLICK);
  PauseGame();
  Track("show_pause");
}

void PauseMenuController::OnButtonResumeTouched() {
  if (AudioManager::isMusicPaused()) AudioManager::resumeBackgroundMusic();
  AudioManager::playSound(SoundType::CLICK);
  isPaused = false;
  Time::setTimeScale(1);
  UpdateMenu();
  Track("btn_resume");
}

void PauseMenuController::LeaveGame() {
  // A scene change is under way: the pause no longer holds time.
  isPaused = false;
  // Goes with clearing the flag: were isPaused still set, LateUpdate would put the scale straight
  // back to 0.
  Time::setTimeScale(1);
}

void PauseMenuController::OnButtonHomeTouched() {
  AudioManager::playSound(SoundType::CLICK);
  LeaveGame();
  SceneManager::Instance().loadScene(GameConfig::SCENE_MAIN_MENU, GameConfig::TRANSITION_TIME_FAST, true);
  Track("btn_home");
}

void PauseMenuController::OnButtonRestartTouched() {
  auto& preview = PreviewManager::Instance();
  // A restart uses up one preview chance and stops at zero: 2 becomes 1, 0 stays 0.
  if (preview.PreviewChanceCount > 0) --preview.PreviewChanceCount;
  LeaveGame();
  AudioManager::playSound(SoundType::CLICK);
  GlobalDataManager::Instance().ResetCurrentLevel();
  Track("btn_restart");
}

void PauseMenuController::OnButtonLevelTouched() {
  AudioManager::playSound(SoundType::CLICK);
  LeaveGame();
  SceneManager::Instance().loadScene(GameConfig::SCENE_LEVEL_SELECT, GameConfig::TRANSITION_TIME_FAST, true);
  Track("btn_level");
}

void PauseMenuController::OnButtonBackTouched() {
  AudioManager::playSound(SoundType::CLICK);
  LeaveGame();
  SceneManager::Instance().loadScene(GameConfig::SCENE_ONLINE_LEVEL_LIST, GameConfig::TRANSITION_TIME_NORMAL, true);
  Track("btn_back");
}

void PauseMenuController::OnButtonCloseEditorTouched() {
  LeaveGame();
  SceneManager::Instance().LoadSceneNoFade(GameConfig::SCENE_EDIT_LEVEL);
}

bool PauseMenuController::BackKeyBlocked() const {
  if (LoadingDialogController::LiveCount() > 0 || ConfirmDlgController::LiveCount() > 0) return true;
  if (FindObjectOfType<BaseDialog>()) return true;  // the review prompt
  // One open window is enough to block. Empty functions are skipped, since calling one would
  // throw.
  for (auto& blocked : Blockers())
    if (blocked && blocked()) return true;
  return false;
}

void PauseMenuController::Update() {
  if (!Input::backKeyPressed() || BackKeyBlocked()) return;
  if (isPaused) OnButtonResumeTouched();
  else OnButtonPauseTouched();
}

void PauseMenuController::LateUpdate() {
  // A dialog closing over the paused level hands time back; the pause keeps it stopped.
  if (isPaused && Time::timeScale() != 0) Time::setTimeScale(0);
}

void PauseMenuController::OnAppLeft() {
  if (AnyDialogStacked()) return;
  AudioManager::pauseBackgroundMusic();
  PauseGame();
}

void PauseMenuController::OnApplicationPause(bool paused) {
  // Coming back restarts only the music; the level stays paused until the player resumes it.
  if (paused) OnAppLeft();
  else AudioManager::resumeBackgroundMusic();
}

void PauseMenuController::OnApplicationFocus(bool focused) {
  if (!focused) OnAppLeft();
  else AudioManager::resumeBackgroundMusic();
}

}  // namespace umb
