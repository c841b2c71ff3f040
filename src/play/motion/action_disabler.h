#pragma once
#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace umb {

/// Holds something back until the level-start camera pan has finished; `reEnableAction` runs then.
class ActionDisabler : public Component {
 public:
  virtual void reEnableAction() {}

  void OnEnable() override;
  void OnDisable() override;

 private:
  Event<>::Id _listener = 0;
};

}  // namespace umb
