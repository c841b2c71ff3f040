#pragma once
#include "platform/engine/component.h"
#include "play/i_reset_object.h"

namespace umb {

/// Base of the interactive objects: joins the reset registry while enabled; a checkpoint may lock it so that
/// it keeps its state across later deaths.
class BaseResetObject : public Component, public IResetObject {
 public:
  /// DoReset unless locked.
  void Reset() override;
  virtual void DoReset() {}
  virtual void LockReset() { _resetLocked = true; }
  bool IsResetLocked() const { return _resetLocked; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool _resetLocked = false;
};

}  // namespace umb
