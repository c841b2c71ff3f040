#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The ending ("Level_ThankYou"), shown once every level is done.
class EndingMenuController : public Component {
 public:
  void backToMenu();
  void Update() override;
};

}  // namespace umb
