/*
 * Flips a boolean on click or submit and lets the visuals catch up over time. SetIsOn changes the
 * value and raises the event at once, while Update moves _anim towards it and Apply derives track
 * colour and knob place from _anim.
 */
#include "platform/ui/switch.h"

#include "platform/engine/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace umb {

void Switch::SetIsOn(bool value, bool notify) {
  if (_isOn == value) return;
  _isOn = value;
  if (notify) onValueChanged.Invoke(value);
}

void Switch::OnPointerClick(PointerEventData&) {
  if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!_isOn);
}

void Switch::OnSubmit() {
  if (IsInteractable() && isActiveAndEnabled()) SetIsOn(!_isOn);
}

void Switch::Start() {
  // Starts at the end position, so a switch that begins on does not slide there.
  _anim = _isOn ? 1.0f : 0.0f;
  Apply();
}

void Switch::Apply() {
  if (track) {
    track->color = {Lerp(offColor.r, onColor.r, _anim), Lerp(offColor.g, onColor.g, _anim),
                    Lerp(offColor.b, onColor.b, _anim), Lerp(offColor.a, onColor.a, _anim)};
  }
  if (knob) {
    auto* rt = GetComponent<RectTransform>();
    float w = rt ? rt->rect().w : 0;
    float k = knob->rect().w;
    // A width of 80 and a knob of 30 give 22, so the knob's centre runs from -22 to 22, 3 units
    // short of each edge.
    float travel = (w - k) * 0.5f - 3;
    knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
    knob->anchoredPosition = {Lerp(-travel, travel, _anim), 0};
  }
}

void Switch::Update() {
  Selectable::Update();
  float target = _isOn ? 1.0f : 0.0f;
  float step = slideDuration > 0 ? Time::unscaledDeltaTime() / slideDuration : 1;
  _anim = MoveTowards(_anim, target, step);
  Apply();
}

}  // namespace umb
