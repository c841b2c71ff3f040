#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/component.h"
#include "platform/tween/tween.h"
#include "play/play_interfaces.h"

namespace umb {

class DialogManager;
class GameUiController;
class IGravityTimer;
class Image;
class PauseUiController;
class PlayerController;

/// Pausing a level: swaps the in-level interface for the pause panel, stops game time, leaves the level, and
/// flashes the screen on a death. The root of the "Play/PauseInterface" template; the play scene drives it
/// through IPlayInterface.
class PauseMenuController : public Component, public IPlayInterface {
 public:
  bool isPaused = false;
  Ref<GameUiController> gameUi;
  Ref<PauseUiController> pauseUi;
  Image* _blinkImage = nullptr;
  float _blinkTime = 0.1f;
  Ref<GameObject> _blackBg;
  /// "Tap to skip" at the bottom of the screen during the level-start pan.
  Ref<GameObject> _skipHint;

  /// The live controller of the play scene, or null.
  static PauseMenuController* Instance() { return _instance; }
  GameUiController* GameUi() const { return gameUi; }

  void Initialize();
  void UpdateMenu();
  void SetPlayer(PlayerController* player);
  void SetGravityChanger(IGravityTimer* changer);
  void DoBlink() override;
  void SetBlackShow(bool show);

  void OnButtonPauseTouched();
  void OnButtonResumeTouched();
  void OnButtonHomeTouched();
  void OnButtonRestartTouched();
  void OnButtonLevelTouched();
  void OnButtonBackTouched();
  void OnButtonCloseEditorTouched();

  /// Windows of later parts (shop, review prompt, feedback) that keep the back key from toggling the pause
  /// while they exist. One test each; they stay for the process.
  static void AddBackKeyBlocker(std::function<bool()> isOpen);

  // IPlayInterface
  void SetBlackCover(bool covered) override { SetBlackShow(covered); }
  void InitializeForPlayer(PlayerController* player, IGravityTimer* gravityTimer) override;
  void SetVisible(bool visible) override;
  void SetAlpha(float alpha) override;
  void DoAnimFadeIn() override;
  void ShowSkipHint(bool shown) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  void PauseGame();
  void LeaveGame();
  bool BackKeyBlocked() const;
  void OnAppLeft();
  void OnDialogHidden();
  static inline PauseMenuController* _instance = nullptr;
  TweenPtr _blink;
  Ref<DialogManager> _dialogs;
  std::uint64_t _dialogHidden = 0;
};

}  // namespace umb
