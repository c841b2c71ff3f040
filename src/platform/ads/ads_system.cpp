/*
 * Connects the shared video network to the frame loop and renderer: the constructor installs one
 * overlay as both the network's presenter and a draw callback, and Animate advances network and
 * overlay on unscaled time.
 */
#include "platform/ads/ads_system.h"

#include "platform/ads/rewarded_video_network.h"
#include "platform/ads/video_overlay.h"
#include "platform/render/render_system.h"

namespace umb {

namespace {
// Above dialogs and the scene fade: nothing may cover a video the player is watching.
constexpr int kOverlayOrder = RenderSystem::kGuiPassOrder + 5000;
}

AdsSystem::AdsSystem(RenderSystem* render) : _overlay(std::make_shared<VideoOverlay>()), _render(render) {
  RewardedVideoNetwork::Instance().SetPresenter(_overlay);
  if (_render) {
    std::weak_ptr<VideoOverlay> weak = _overlay;
    _overlayId = _render->AddOverlay(
        [weak](Renderer2D& r) {
          if (auto o = weak.lock()) o->Draw(r);
        },
        kOverlayOrder);
  }
}

AdsSystem::~AdsSystem() {
  if (_render && _overlayId >= 0) _render->RemoveOverlay(_overlayId);
  // Another presenter may have been installed since, so the network's is cleared only while it is
  // still this overlay.
  if (RewardedVideoNetwork::Instance().presenter() == _overlay.get()) RewardedVideoNetwork::Instance().SetPresenter(nullptr);
}

void AdsSystem::Animate(float, float unscaledDt) {
  RewardedVideoNetwork::Instance().Update(unscaledDt);
  _overlay->Update(unscaledDt);
}

}  // namespace umb
