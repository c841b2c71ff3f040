#pragma once
#include "editor/panels/base_object_property.h"

namespace umb {

class DropDown;
class SpeedInputField;
class Switch;
class TextField;

/// A spike trap's rhythm: start delay, speed and wait of each way, back and forth or once, shown at the start or
/// not, and whether it starts by itself or by its trigger.
class SpikeTrapProperty : public LevelObjectBaseProperty {
 public:
  TextField* _delayMove = nullptr;
  SpeedInputField* _moveUpSpeed = nullptr;
  TextField* _moveUpDelay = nullptr;
  SpeedInputField* _moveDownSpeed = nullptr;
  TextField* _moveDownDelay = nullptr;
  Switch* _loopToggle = nullptr;
  Switch* _showToggle = nullptr;
  DropDown* _activateSegment = nullptr;
  GameObject* _triggerProp = nullptr;

  static SpikeTrapProperty* Build(Transform* column);
  void OnDelayMoveChanged(const std::string& text);
  void OnMoveUpSpeedChanged(float value);
  void OnMoveUpDelayChanged(const std::string& text);
  void OnMoveDownSpeedChanged(float value);
  void OnMoveDownDelayChanged(const std::string& text);
  void OnLoopValueChanged(bool loop);
  void OnToggleShowChanged(bool val);
  void OnMoveTriggerChanged(int value);

 protected:
  void Initialization() override;

 private:
  void Commit();
};

}  // namespace umb
