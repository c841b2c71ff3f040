#pragma once
#include "platform/engine/ref.h"
#include "play/level_object_hooks.h"
#include "play/motion/action_disabler.h"

namespace umb {

class SpriteEnabler;

/// Keeps its object's culling off until the level-start camera pan has finished.
class SpriteCullerDisabler : public ActionDisabler, public ICullingComponent {
 public:
  void Start() override;
  void reEnableAction() override;

 private:
  Ref<SpriteEnabler> _enabler;
};

}  // namespace umb
