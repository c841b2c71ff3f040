#pragma once
#include "core/flow_services.h"

namespace umb {

/// The scene flow's dialog needs met by the dialog framework: every dialog hidden on a scene change, the notice
/// dialog and the toast. The rest of FlowServices stays unconnected here; the app adds it.
class DialogFlowServices : public FlowServices {
 public:
  bool HideAllDialogs() override;
  bool ShowNotice(const std::string& message, std::function<void()> onHidden) override;
  void ShowToast(const std::string& message) override;
};

}  // namespace umb
