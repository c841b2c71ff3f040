#pragma once
#include "level/level_object_links.h"
#include "platform/engine/math_types.h"
#include "platform/engine/ref.h"
#include "play/base_reset_object.h"

namespace umb {

class KeyDoorAnim;
class MoveObjectAction;
class PlayerController;

/// A door that its key opens: it slides away along its own up direction while the camera looks at it and the
/// player and every other mover wait.
class Door : public BaseResetObject, public LevelDoorLink {
 public:
  Vec2 openDistance{0, 0};
  float openTime = 5;
  Ref<KeyDoorAnim> glowEffect;

  void Open();
  bool IsOpened() const { return _isOpened; }
  bool IsEnded() const { return _ended; }
  void ShowDialog() {}
  MoveObjectAction* Mover() const { return _moveComp; }
  /// The offset the door slides by, for its length and turn.
  static Vec3 OpenOffset(float length, float degrees);

  void Awake() override;
  void Start() override;
  void DoReset() override;
  void LockReset() override;

 private:
  void InitMoveComp();
  void OnOpenStarted();
  void OnOpenEnded();
  Routine EndAfter(float seconds);

  bool _isOpened = false;
  Ref<MoveObjectAction> _moveComp;
  Ref<PlayerController> _player;
  bool _ended = false;
};

}  // namespace umb
