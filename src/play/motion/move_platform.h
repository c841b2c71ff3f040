#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/math_types.h"

namespace umb {

class KeyDoorAnim;
class MoveObjectAction;

/// The glow and icon of a moving platform: they light up while the platform's mover runs.
class MovePlatform : public Component {
 public:
  Ref<KeyDoorAnim> _activateAnim;   // glow around the platform
  Ref<KeyDoorAnim> _activateAnim2;  // icon at its centre

  void RegisterEvents();
  void UpdateIconScale();
  Rgba StartColor() const { return _startColor; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void UnregisterEvents();
  void OnMoveStart();
  void OnMoveEnd();
  void OnMoveReset();

  Rgba _startColor{1, 1, 1, 0};
  bool _registered = false;
  Ref<MoveObjectAction> _mover;
  Event<>::Id _startId = 0, _endId = 0, _resetId = 0;
};

}  // namespace umb
