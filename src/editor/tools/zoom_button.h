#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/ui/pointer_event_data.h"

namespace umb {

/// A press-and-hold button: raises its hold event every frame while it is held.
class ZoomButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Event<> _holdEvent;
  bool Holding() const { return _holding; }
  void OnStartHolding();
  void OnEndHolding();
  void OnPointerDown(PointerEventData&) override { OnStartHolding(); }
  void OnPointerUp(PointerEventData&) override { OnEndHolding(); }
  void LateUpdate() override;

 private:
  bool _holding = false;
};

}  // namespace umb
