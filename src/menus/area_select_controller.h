#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The bare area-select screen: the areas side by side, and back to the menu.
class AreaSelectController : public Component {
 public:
  /// The main menu, without a click.
  void OnBackButtonTouched();
  void Update() override;
};

}  // namespace umb
