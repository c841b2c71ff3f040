#pragma once
#include <vector>

#include "platform/engine/component.h"

namespace umb {

class Toggle;

/// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  /// Switches the others off when `t` comes on.
  void NotifyToggleOn(Toggle* t, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  const std::vector<Toggle*>& toggles() const { return _toggles; }
  void SetAllTogglesOff(bool notify = true);
  void OnDestroy() override;

 private:
  std::vector<Toggle*> _toggles;
};

}  // namespace umb
