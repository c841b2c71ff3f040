#pragma once
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/ui/selectable.h"

namespace umb {

class Graphic;
class ToggleGroup;

/// An on/off control; its `graphic` (the check mark) shows while on. In a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool value, bool notify = true);
  void SetIsOnWithoutNotify(bool value) { SetIsOn(value, false); }
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return _group; }

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  friend class ToggleGroup;
  void Flip();
  bool _isOn = false;
  Ref<ToggleGroup> _group;
};

}  // namespace umb
