#pragma once
#include <functional>

#include "platform/ads/video_presenter.h"
#include "platform/engine/math_types.h"
#include "platform/engine/gui.h"

namespace umb {

class Renderer2D;

/// The rewarded video as the player sees it: a full-screen animated panel with a countdown and a close button
/// drawn over everything. The close button ends it early (no reward); once the countdown is over it reads
/// "Close" and the panel also closes by itself shortly after.
class VideoOverlay : public VideoPresenter {
 public:
  static constexpr float kAutoCloseAfter = 1.5f;
  ~VideoOverlay() override;

  void Present(float seconds, std::function<void(bool)> done) override;
  bool presenting() const override { return _active; }

  /// Real-time progress and the close button (the ads system calls it every frame).
  void Update(float unscaledDt);
  void Draw(Renderer2D& renderer);
  /// The close button in pixels for a screen of this size.
  static ScreenRect CloseButtonRect(int screenWidth, int screenHeight);
  float elapsed() const { return _elapsed; }

 private:
  void Finish(bool watched);
  bool _active = false;
  float _length = 0;
  float _elapsed = 0;
  std::function<void(bool)> _done;
};

}  // namespace umb
