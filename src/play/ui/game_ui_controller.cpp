/*
 * Drives the overlay of a running level: it fills the labels, decides which buttons show and which
 * can be touched, and turns touches into checkpoint or skip purchases. Visibility follows the play
 * type, the pause state and whether checkpoints are enabled, while touchability follows what the
 * purchases object can sell, so the two are worked out apart. Initialize ends with a full refresh,
 * and Update then renews only the time. Purchase results arrive through callbacks that hold a Ref
 * to the controller and do nothing once it is gone.
 */
#include "play/ui/game_ui_controller.h"

#include "core/game_config.h"
#include "core/global_data_manager.h"
#include "core/scene_manager.h"
#include "core/time_helper.h"
#include "persistence/user_default.h"
#include "platform/engine/game_object.h"
#include "platform/log/debug.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "play/checkpoint_manager.h"
#include "play/player_controller.h"
#include "play/ui/pause_menu_controller.h"
#include "services/analytics/analytics_helper.h"
#include "ui/audio/audio_manager.h"
#include "ui/dialogs/confirm_dialog.h"

namespace umb {

namespace {
using AH = AnalyticsHelper;
LevelPlayType PlayType() { return GlobalDataManager::Instance().PlayType; }
void SetButtonEnabled(GameObject* obj, bool on) {
  if (!NotDestroyed(obj)) return;
  if (auto* b = obj->GetComponent<Button>()) {
    b->interactable = on;
    b->ApplyStateNow();
  }
}
}  // namespace

CanvasGroup* GameUiController::Group() const { return GetComponent<CanvasGroup>(); }

float GameUiController::alpha() const {
  CanvasGroup* g = Group();
  return g ? g->alpha : 1;
}

void GameUiController::Initialize(PauseMenuController* controller) {
  _controller = controller;
  if (IsAlive(levelNameText))
    if (auto* t = levelNameText->GetComponent<Text>()) t->SetText("LEVEL " + std::to_string(UserDefault::getCurrentLevel() + 1));
  SetAlpha(startUiAlpha);
  RefreshUi();
}

// Does not set the visibility of the three checkpoint buttons; that is left to
// ApplyCheckpointButtons, which runs from UpdateMenu and when the interface is made visible.
void GameUiController::RefreshUi() {
  UpdateTime();
  SetBoosterItemInfoShow(checkpointButton, UserDefault::isCheckpointItemInfoShowed());
  SetBoosterItemInfoShow(skipButton, UserDefault::isSkipItemInfoShowed());
  if (skipCountText)
    skipCountText->SetText(UserDefault::isSkipItemInfoShowed() ? std::to_string(UserDefault::getOrbCount()) : "?");
  ApplyPurchaseAvailability();
  ApplyPlayTypeButtons();
}

void GameUiController::UpdateTime() {
  if (timeLabel) timeLabel->SetText(TimeHelper::formatTime(IsAlive(_player) ? _player->gameTime : 0));
}

void GameUiController::Update() { UpdateTime(); }

// Tweens hold raw pointers into this interface; a scene change mid-fade must not let them write on.
void GameUiController::OnDestroy() {
  if (_fade) _fade->Kill();
  _gravity.Detach();
}

void GameUiController::SetBoosterItemInfoShow(GameObject* obj, bool showed) {
  if (!NotDestroyed(obj) || !obj->activeInHierarchy()) return;
  for (const char* mark : {"Dot", "New"})
    if (Transform* m = obj->transform()->Find(mark)) m->gameObject()->SetActive(!showed);
}

void GameUiController::ApplyPlayTypeButtons() {
  LevelPlayType type = PlayType();
  if (IsAlive(levelNameText)) levelNameText->SetActive(type == LevelPlayType::Normal);
  if (IsAlive(skipButton)) skipButton->SetActive(type == LevelPlayType::Normal);
  if (IsAlive(_editorCloseBtn)) _editorCloseBtn->SetActive(type == LevelPlayType::Editor);
  if (IsAlive(_btnPause)) _btnPause->SetActive(type != LevelPlayType::Editor);
}

// Before checkpoints are enabled only the button that turns them on shows; afterwards the add and
// remove pair takes over. Pausing hides all three.
void GameUiController::ApplyCheckpointButtons() {
  bool on = CheckpointManager::GetInstance().Enabled;
  if (IsAlive(checkpointButton)) checkpointButton->SetActive(!on && !_paused);
  if (IsAlive(addCheckpointButton)) addCheckpointButton->SetActive(on && !_paused);
  if (IsAlive(removeCheckpointButton)) removeCheckpointButton->SetActive(on && !_paused);
}

// A touch that would open the buy-item dialog is not offered until the economy is connected.
void GameUiController::ApplyPurchaseAvailability() {
  bool canBuy = purchases->CanBuy();
  SetButtonEnabled(checkpointButton, canBuy || !UserDefault::isCheckpointItemInfoShowed());
  int n = UserDefault::getCurrentLevel();
  // Mirrors the branches of OnButtonSkipTouched that need no purchase: explanation unread, past
  // the last level, or next level already unlocked. With nothing for sale and the explanation
  // read, a player on index 4, below MAX_LEVELS, can press skip only if index 5 is unlocked. A
  // change in one place needs the same change in the other.
  bool skipIsFree = !UserDefault::isSkipItemInfoShowed() || n >= GameConfig::MAX_LEVELS ||
                    (n >= 0 && UserDefault::isLevelUnlocked(n + 1));
  SetButtonEnabled(skipButton, canBuy || skipIsFree);
}

void GameUiController::UpdateMenu(bool isPaused) {
  // The pause state must be stored first, because ApplyCheckpointButtons reads it.
  _paused = isPaused;
  ApplyCheckpointButtons();
  ApplyPlayTypeButtons();
}

void GameUiController::SetGravityChanger(IGravityTimer* changer) {
  // The indicator needs its ring and arrow before Attach, which resets both straight away.
  _gravity.progress = gravityTimeProgress;
  _gravity.arrow = gravityDirectionArrow;
  _gravity.Attach(changer, _player);
  gravityChangeEnabled = changer != nullptr;
  if (IsAlive(gravityIconContainer)) gravityIconContainer->SetActive(gravityChangeEnabled);
}

void GameUiController::SetPlayer(PlayerController* player) {
  _player = player;
  // Only remembered there: the arrow takes the new player's gravity into account at the next timer
  // report or Attach.
  _gravity.SetPlayer(player);
  UpdateTime();
}

void GameUiController::SetAlpha(float a) {
  if (CanvasGroup* g = Group()) g->alpha = a;
}

void GameUiController::SetVisible(bool visible) {
  for (Transform* child : transform()->children()) child->gameObject()->SetActive(visible);
  // The loop above treats all direct children alike, so showing them also brings up the timer
  // picture in a level without gravity changes and all three checkpoint buttons. Those are settled
  // again here, and must be settled after the loop or it would overwrite them.
  if (IsAlive(gravityIconContainer)) gravityIconContainer->SetActive(visible && gravityChangeEnabled);
  if (visible) ApplyCheckpointButtons();
  ApplyPlayTypeButtons();
}

// Hides by transparency alone: apart from the gravity timer, the children keep the active state
// they had, unlike with SetVisible.
void GameUiController::SetVisibleAllActive(bool visible) {
  SetAlpha(visible ? 1.0f : 0.0f);
  if (IsAlive(gravityIconContainer)) gravityIconContainer->SetActive(gravityChangeEnabled);
}

void GameUiController::DoAnimFadeIn() {
  if (_isFading || transform()->childCount() == 0) return;
  if (IsAlive(_controller)) _controller->UpdateMenu();
  SetAlpha(0);
  CanvasGroup* g = Group();
  if (!g) return;
  _isFading = true;
  _fade = Tweens::FromTo<float>([g](const float& a) { g->alpha = a; }, 0.0f, 1.0f, fadeDuration)
              ->SetEase(Ease::Linear)
              ->SetUnscaled()
              ->SetTarget(static_cast<const Component*>(this))
              ->OnComplete([this] { _isFading = false; });
}

// A touch passes three gates: nothing happens while checkpoints are on, the explanation comes up
// as long as it is unread, and only then is the purchase offered. Reading the explanation buys
// nothing; the player has to touch again.
void GameUiController::OnButtonCheckpointTouched() {
  AudioManager::playSound(SoundType::CLICK);
  CheckpointManager& cm = CheckpointManager::GetInstance();
  if (cm.Enabled) return;
  if (!UserDefault::isCheckpointItemInfoShowed()) {
    if (ConfirmDialog* d = ConfirmDialog::ShowNotice("Turns on checkpoints: after a death you start again from the last one you reached.")) {
      // Hooked to both the hiding and the result of the notice, so it can run twice, which is
      // harmless as it only sets a flag to true and refreshes. The flag is saved even if the
      // controller is gone by then.
      auto seen = [self = Ref(this)] {
        UserDefault::setCheckpointItemInfoShow(true);
        if (GameUiController* ui = self.Get()) ui->RefreshUi();
      };
      d->OnDialogDidHide(seen);
      d->SetResultCallback([seen](bool) { seen(); });
    }
    return;
  }
  int price = purchases->CheckpointPrice();
  // A negative price stops the purchase here; a price of zero still opens the dialog.
  if (price < 0) return;
  AH::Instance().TrackCheckpoint("start_checkpoint");
  purchases->ShowBuyItem("Enable checkpoint for this level?", price, AH::Item::Checkpoint, AH::Scene::Pause,
                         [self = Ref(this)](BuyItemResult r) {
                           if (GameUiController* ui = self.Get()) ui->OnCheckpointBuyResult(r);
                         });
}

void GameUiController::OnCheckpointBuyResult(BuyItemResult result) {
  auto& ah = AH::Instance();
  switch (result) {
    case BuyItemResult::Done:
      CheckpointManager::GetInstance().Enabled = true;
      RefreshUi();
      // RefreshUi leaves the checkpoint buttons as they are, so this call swaps the enabling
      // button for the add and remove pair. It reads Enabled, which must be set by now, and
      // passing _paused back keeps the pause state.
      UpdateMenu(_paused);
      ConfirmDialog::ShowNotice("Checkpoint activated!");
      ah.TrackSinkItem(AH::Scene::Pause, AH::Item::Checkpoint, AH::ResultCommon::Done, AH::Item::Checkpoint, 1);
      ah.TrackCheckpoint("checkpoint_activated");
      break;
    case BuyItemResult::Error:
      ConfirmDialog::ShowNotice("Purchase error!");
      ah.TrackSinkItem(AH::Scene::Pause, AH::Item::Checkpoint, AH::ResultCommon::Error, AH::Item::Checkpoint, 1);
      ah.TrackCheckpoint("checkpoint_error");
      break;
    case BuyItemResult::NotEnoughOrb:
      purchases->OpenOrbShop(AH::Scene::Pause);
      ah.TrackCheckpoint("checkpoint_not_enough");
      break;
    case BuyItemResult::Cancel: break;
  }
}

void GameUiController::OnButtonAddCheckpointTouched() {
  AudioManager::playSound(SoundType::CLICK);
  CheckpointManager& cm = CheckpointManager::GetInstance();
  if (!cm.Enabled) return;
  AH::Instance().TrackCheckpoint("add_checkpoint");
  cm.AddCheckpoint(true);
}

void GameUiController::OnButtonRemoveCheckpointTouched() {
  AudioManager::playSound(SoundType::CLICK);
  AH::Instance().TrackCheckpoint("remove_checkpoint");
  CheckpointManager::GetInstance().RemoveCheckpoint();
}

void GameUiController::OnButtonSkipTouched() {
  if (!UserDefault::isSkipItemInfoShowed()) {
    if (ConfirmDialog* d = ConfirmDialog::ShowNotice("Unlocks the next level without playing this one.")) {
      auto seen = [self = Ref(this)] {
        UserDefault::setSkipItemInfoShow(true);
        if (GameUiController* ui = self.Get()) ui->RefreshUi();
      };
      d->OnDialogDidHide(seen);
      d->SetResultCallback([seen](bool) { seen(); });
    }
    return;
  }
  AudioManager::playSound(SoundType::CLICK);
  // Level indices start at 0 while the names shown start at 1: at index 4 the label reads LEVEL 5,
  // the next level is index 5, and the dialog offers to unlock level 6.
  int n = UserDefault::getCurrentLevel();
  if (n >= GameConfig::MAX_LEVELS) {
    ConfirmDialog::ShowNotice("You unlocked all levels.");
  } else if (UserDefault::isLevelUnlocked(n + 1)) {
    UserDefault::setCurrentLevel(n + 1);
    SceneManager::Instance().loadCurrentLevel();
  } else {
    int price = purchases->SkipPrice();
    if (price >= 0)
      purchases->ShowBuyItem("Do you want to unlock level " + std::to_string(n + 2) + "?", price,
                             AH::Item::SkipItem, AH::Scene::Pause,
                             [self = Ref(this)](BuyItemResult r) {
                               if (GameUiController* ui = self.Get()) ui->OnBuyConfirmDialogCallback(r);
                             });
  }
  // Reached by each branch above, even when no dialog opened, so it counts touches made after the
  // explanation rather than purchases.
  AH::Instance().TrackButton(AH::Scene::Game, "btn_skip");
}

// Progress changes only on Done. Too few orbs opens the shop and is tracked as an error, and a
// cancel is not tracked at all.
void GameUiController::OnBuyConfirmDialogCallback(BuyItemResult result) {
  auto& ah = AH::Instance();
  switch (result) {
    case BuyItemResult::Done:
      UserDefault::setUnlockLevelCount(UserDefault::getUnlockLevelCount() + 1);
      SceneManager::Instance().unlockNextLevel();
      SceneManager::Instance().loadCurrentLevel();
      ah.TrackSinkItem(AH::Scene::Pause, AH::Item::SkipItem, AH::ResultCommon::Done, AH::Item::SkipItem, 1);
      break;
    case BuyItemResult::Error:
      ConfirmDialog::ShowNotice("Unlock level error!");
      ah.TrackSinkItem(AH::Scene::Pause, AH::Item::SkipItem, AH::ResultCommon::Error, AH::Item::SkipItem, 1);
      break;
    case BuyItemResult::NotEnoughOrb:
      purchases->OpenOrbShop(AH::Scene::Pause);
      ah.TrackSinkItem(AH::Scene::Pause, AH::Item::SkipItem, AH::ResultCommon::Error, AH::Item::SkipItem, 1);
      break;
    case BuyItemResult::Cancel: break;
  }
}

void GameUiController::DoShowPromptBuyItemDialog() {
  // The answer captures the purchases pointer instead of this, so it does not depend on the
  // controller still existing, only on the purchases object.
  if (ConfirmDialog* d = ConfirmDialog::ShowConfirm("Out of stock. Do you want to get more?"))
    d->SetResultCallback([shop = purchases](bool yes) {
      if (yes) shop->OpenOrbShop(AH::Scene::Pause);
    });
}

}  // namespace umb
