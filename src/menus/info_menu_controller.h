#pragma once
#include "platform/engine/component.h"

namespace umb {

/// The about screen ("_04_InfoScene"): how to play, and back to the menu (also with the back key).
class InfoMenuController : public Component {
 public:
  void home();
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
};

}  // namespace umb
