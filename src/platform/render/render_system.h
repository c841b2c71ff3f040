#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/render/renderer2d.h"

namespace umb {

class Camera;
class Renderer;

/// Draws each frame: every camera's view of the world renderers (sorted by sorting layer, order in layer, then
/// far to near; what a camera does not see is skipped), the darkness layer with its lights, the overlays (the
/// interface canvases) and the immediate-mode pass, then takes requested screenshots. It marks every renderer
/// with whether the main camera sees it, also in frames it does not draw.
class RenderSystem : public EngineSystem {
 public:
  /// Overlays below this order draw under the immediate-mode pass (the scene fader), the others over it.
  static constexpr int kGuiPassOrder = 10000;

  /// Opens the window or the headless surface; throws std::runtime_error when SDL cannot.
  explicit RenderSystem(const RenderOptions& options);
  ~RenderSystem() override;

  int Order() const override { return 1000; }
  void Render() override;
  bool RunsGuiPass() const override { return true; }
  void OnSceneUnloading() override;

  Renderer2D& renderer() { return *_renderer; }

  /// Headless runs draw only the frames that are screenshot unless this is on (windowed always draws).
  void setDrawEveryFrame(bool on) { _drawEveryFrame = on; }
  bool drawsEveryFrame() const { return _drawEveryFrame || !_renderer->headless(); }

  /// Draws on top of the world each drawn frame, lowest order first. Returns an id for RemoveOverlay.
  int AddOverlay(std::function<void(Renderer2D&)> draw, int order = 0);
  void RemoveOverlay(int id);

  /// Writes frame `frame` (a Time::frameCount() value) to a PNG file once it has been drawn.
  void RequestScreenshot(std::int64_t frame, std::string path);
  struct ScreenshotResult {
    std::int64_t frame;
    std::string path;
    bool ok;
    std::string error;
  };
  const std::vector<ScreenshotResult>& screenshotResults() const { return _results; }
  /// Requests whose frame has not been drawn yet.
  std::size_t pendingScreenshots() const;

  /// Renderers drawn in the last drawn frame (all cameras), for tests and statistics.
  int lastDrawnCount() const { return _lastDrawn; }
  std::int64_t lastDrawnFrame() const { return _lastDrawnFrame; }

 private:
  void DrawCamera(Camera& camera, bool isMain);
  /// The renderers the camera sees, found through the visibility index.
  void VisibleTo(const Camera& camera, std::vector<Renderer*>& out);
  void DrawDarkness(Camera& camera);
  void RunOverlays(bool belowGui);
  std::unique_ptr<Renderer2D> _renderer;
  bool _drawEveryFrame = false;
  struct Overlay {
    int id;
    int order;
    std::function<void(Renderer2D&)> draw;
  };
  std::vector<Overlay> _overlays;
  int _nextOverlay = 0;
  std::multimap<std::int64_t, std::string> _shots;
  std::vector<ScreenshotResult> _results;
  int _lastDrawn = 0;
  std::int64_t _lastDrawnFrame = 0;
  int _darkLayer = -1;
  std::vector<Renderer2D::LightPool> _pools;  // kept between frames to save the allocation
  std::vector<Renderer*> _visibleLast;  // what the main camera sees in this pass (valid during Render only)
  std::vector<Renderer*> _candidates;
};

}  // namespace umb
