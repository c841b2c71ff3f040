#pragma once
#include "platform/engine/component.h"
#include "platform/tween/tween.h"
#include "play/ui/gravity_indicator.h"
#include "play/ui/play_purchases.h"

namespace umb {

class CanvasGroup;
class IGravityTimer;
class Image;
class PauseMenuController;
class PlayerController;
class Text;

/// The thin interface over a running level: level name, level time, gravity timer, checkpoint and skip
/// buttons with their badges and the pause button (or the editor's close button in a test play).
class GameUiController : public Component {
 public:
  Ref<GameObject> levelNameText;
  Ref<GameObject> skipButton;
  Text* skipCountText = nullptr;
  Ref<GameObject> _editorCloseBtn;
  Ref<GameObject> _btnPause;
  Text* timeLabel = nullptr;
  Ref<GameObject> checkpointButton;
  Ref<GameObject> addCheckpointButton;
  Ref<GameObject> removeCheckpointButton;
  Ref<GameObject> gravityIconContainer;
  Image* gravityTimeProgress = nullptr;
  Transform* gravityDirectionArrow = nullptr;
  float fadeDuration = 1;
  float startUiAlpha = 1;
  bool gravityChangeEnabled = false;
  /// The buy-item dialog, the shop and the prices, as the level interface was installed with.
  PlayPurchases* purchases = &PlayPurchases::None();

  void Initialize(PauseMenuController* controller);
  void RefreshUi();
  void UpdateMenu(bool isPaused);
  /// Shows the button's dot and "new" marks while its explanation is unseen; nothing for an inactive button.
  static void SetBoosterItemInfoShow(GameObject* obj, bool showed);
  void SetGravityChanger(IGravityTimer* changer);
  void SetPlayer(PlayerController* player);
  void SetAlpha(float alpha);
  void SetVisible(bool visible);
  void SetVisibleAllActive(bool visible);
  void DoAnimFadeIn();
  void UpdatePreviewModeText() {}

  void OnButtonCheckpointTouched();
  void OnButtonAddCheckpointTouched();
  void OnButtonRemoveCheckpointTouched();
  void OnButtonSkipTouched();
  void DoShowPromptBuyItemDialog();
  void OnBuyConfirmDialogCallback(BuyItemResult result);

  bool isFading() const { return _isFading; }
  float alpha() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateTime();
  void ApplyPlayTypeButtons();
  void ApplyCheckpointButtons();
  void ApplyPurchaseAvailability();
  void OnCheckpointBuyResult(BuyItemResult result);
  CanvasGroup* Group() const;

  Ref<PlayerController> _player;
  Ref<PauseMenuController> _controller;
  GravityIndicator _gravity;
  bool _isFading = false;
  bool _paused = false;
  TweenPtr _fade;
};

}  // namespace umb
