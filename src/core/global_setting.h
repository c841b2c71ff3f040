#pragma once

namespace umb {

/// Process-wide play settings.
struct GlobalSetting {
  static constexpr int defaultFps = 60;  // requested by the play scene when it starts
};

}  // namespace umb
