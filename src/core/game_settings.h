#pragma once
#include "core/global_setting.h"
#include "platform/engine/component.h"
#include "platform/engine/time.h"

namespace umb {

/// Placed in a scene to request the game's frame rate when the scene starts.
class GameSettings : public Component {
 public:
  void Start() override { Time::setTargetFrameRate(GlobalSetting::defaultFps); }
};

}  // namespace umb
