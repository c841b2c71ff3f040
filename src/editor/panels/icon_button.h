#pragma once
#include "platform/engine/component.h"

namespace umb {

/// A button whose texts and pictures (all but its own background) dim while it is unavailable.
class IconButton : public Component {
 public:
  Rgba _normalColor{1, 1, 1, 1};
  Rgba _disaleColor{0, 0, 0, 1};
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool v);
  void UpdateStatus() { SetInteractable(_interactable); }
  void Start() override { UpdateStatus(); }

 private:
  bool _interactable = true;
};

}  // namespace umb
