#pragma once
#include "platform/engine/event.h"
#include "platform/ui/selectable.h"

namespace umb {

/// A control that raises onClick when touched and released on it (or Enter while selected).
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;
};

}  // namespace umb
