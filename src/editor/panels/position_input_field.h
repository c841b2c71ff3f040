#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

class TextField;

/// A text field that shows a world coordinate as a cell coordinate (a cell centre shows a whole number) and
/// reports the world coordinate typed when editing ends.
class PositionInputField : public Component {
 public:
  Event<float> _onValueChanged;
  Event<float>& OnValueChanged() { return _onValueChanged; }
  float Value() const { return _currentValue; }
  void SetValue(float world);
  /// Cell coordinate shown for a world coordinate, and back.
  virtual float ToShown(float world) const;
  virtual float FromShown(float shown) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  TextField* Field();
  float _currentValue = 0;
  Ref<TextField> _inputField;
  bool _initialized = false;
  std::uint64_t _listener = 0;
};

/// The same for a speed: cells per second shown, world units per second kept.
class SpeedInputField : public PositionInputField {
 public:
  float ToShown(float world) const override;
  float FromShown(float shown) const override;
};

}  // namespace umb
