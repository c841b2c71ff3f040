#pragma once
#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace umb {

class Image;
class RectTransform;

/// An on/off slider: a touch flips it and the knob slides across the track (real time).
class Switch : public Selectable, public IPointerClickHandler {
 public:
  Image* track = nullptr;
  RectTransform* knob = nullptr;
  Rgba onColor{0.20f, 0.82f, 1.0f, 1};
  Rgba offColor{0.22f, 0.26f, 0.33f, 1};
  float slideDuration = 0.15f;
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value, bool notify = true);
  void SetIsOnWithoutNotify(bool value) { SetIsOn(value, false); }
  /// 0 (off) .. 1 (on): where the knob is.
  float knobPosition() const { return _anim; }

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;
  void Update() override;
  void Start() override;

 private:
  void Apply();
  bool _isOn = false;
  float _anim = 0;
};

}  // namespace umb
