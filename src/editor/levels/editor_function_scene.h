#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The editor hub ("EditorFunctions"): the player's own levels, and back to the menu. The online lists and the
/// sync of finished online levels are the online side's, which adds its buttons (EditorOnline::BuildHubButtons).
class EditorFunctionScene : public Component {
 public:
  void OnButtonCreateTouched();
  /// The shared-level browser on this player's downloaded levels, the newest and the most downloaded.
  void OnButtonSavedTouched();
  void OnButtonNewLevelTouched();
  void OnButtonTopLevelTouched();
  void OnButtonBackTouched();
  void OnButtonFeedbackTouched();
  void Start() override;
};

}  // namespace umb
