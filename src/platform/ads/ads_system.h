#pragma once
#include <memory>

#include "platform/engine/engine_system.h"

namespace umb {

class RenderSystem;
class VideoOverlay;

/// Drives the rewarded-video network from the frame loop: loading by real time, and the video panel drawn over
/// everything (also while the game is paused).
class AdsSystem : public EngineSystem {
 public:
  /// `render` may be null (no drawing, the video still keeps time and closes itself).
  explicit AdsSystem(RenderSystem* render);
  ~AdsSystem() override;
  int Order() const override { return 50; }
  void Animate(float dt, float unscaledDt) override;

 private:
  std::shared_ptr<VideoOverlay> _overlay;
  RenderSystem* _render;
  int _overlayId = -1;
};

}  // namespace umb
