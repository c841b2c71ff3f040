#pragma once
#include <functional>

#include "platform/engine/component.h"

namespace umb {

/// The editor hub ("EditorFunctions"): the player's own levels, and back to the menu. The online lists and the
/// sync of finished online levels are the online side's, which adds its buttons through `AddOnlineButtons`.
class EditorFunctionScene : public Component {
 public:
  /// The online side's part of the hub: it places its buttons on `panel`, and may start its sync.
  using OnlinePart = std::function<void(Transform* panel, EditorFunctionScene* hub)>;
  static void ConnectOnlinePart(OnlinePart part);
  static const OnlinePart& OnlinePartFn();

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
