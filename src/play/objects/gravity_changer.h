#pragma once
#include <functional>

#include "platform/engine/ref.h"
#include "play/base_reset_object.h"
#include "play/level_object_hooks.h"
#include "play/objects/gravity_changer_event.h"

namespace umb {

class PlayerController;

/// The level-wide gravity timer: flips the player's gravity every `changeTime` seconds of game time.
class GravityChanger : public BaseResetObject, public IGravityTimer {
 public:
  /// Progress display: fraction of the period left, gravity scale.
  using GravityCallback = std::function<void(float, float)>;

  float changeTime = 2;
  float currentTime = 2;

  void SetPlayer(PlayerController* player);
  PlayerController* Player() const { return _player; }
  void SetOnGravityUpdateCallback(GravityCallback callback) { _onGravityCallback = std::move(callback); }
  float GetCurrentGravityScale() const;
  GravityChangerEvent& OnChangeEvent() { return _changeEvent; }
  void SetTimerEnabled(bool enabled) override { setEnabled(enabled); }

  void Start() override;
  void Update() override;
  void DoReset() override;

 private:
  void Report();
  Ref<PlayerController> _player;
  GravityChangerEvent _changeEvent;
  GravityCallback _onGravityCallback;
};

}  // namespace umb
