#pragma once
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "play/check_point.h"

namespace umb {

/// The editor's checkpoint: glows while current; with RememberLastState it keeps the player's own direction
/// and gravity and can be taken again after the player has left it.
class NewCheckPoint : public CheckPoint {
 public:
  /// The glow renderer's object (its alpha is animated through the glow setter).
  Ref<GameObject> _glowRenderer;
  float _glowTime = 1;
  bool _rememberLastState = true;
  bool RememberLastState() const { return _rememberLastState; }
  void SetRememberLastState(bool v) { _rememberLastState = v; }
  float glowAlpha() const { return _glowAlpha; }
  bool glowed() const { return _glowed; }

  void Start() override;
  void UpdateDirection() override;
  bool IsDisableWhenHit() override { return !_rememberLastState; }
  bool CanAddCheckpoint(GameObject* obj) override;
  void DoActionTriggerPlayer(GameObject* obj) override;
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;
  void ShowGlow();
  void HideGlow();
  void ResetGlow();

 private:
  void SetGlowAlpha(float a);
  TweenPtr _glowTween, _glowTweenHide;
  bool _glowed = false;
  int _enterCount = 0;
  float _glowAlpha = 0;
};

}  // namespace umb
