#pragma once
#include "platform/engine/component.h"

namespace umb {

class GameObject;

/// Gives the keyboard and pad focus to `target` when the screen starts, so the first arrow or Enter acts
/// from the screen's main button rather than from whatever sits top left.
class InitialSelection : public Component {
 public:
  Ref<GameObject> target;
  void Start() override;
};

}  // namespace umb
