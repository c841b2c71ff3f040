#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_rect.h"

namespace umb {

class RectTransform;

/// Root of a screen-space interface tree. Its rectangle is the screen in canvas units: the screen scaled from a
/// reference resolution, matching its width (0), its height (1) or a blend between. Canvases draw over the
/// world in ascending sort order; the one with the highest order gets touches first.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  /// 0 keeps the reference width, 1 the reference height, between blends them logarithmically.
  float matchWidthOrHeight = 0.5f;
  /// The canvas is never narrower than this times its reference height, so a layout made for that shape fits
  /// a taller window (a portrait or square one) instead of running off its sides. 0 turns it off.
  float minAspect = 4.0f / 3.0f;
  int sortOrder = 0;

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The screen in canvas units, centred on the origin.
  UiRect rootRect() const;
  /// Canvas space (y up, origin at the centre) ↔ screen pixels (y down, origin top left).
  Vec2 CanvasToScreen(Vec2 p) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;

  /// Every active root canvas, lowest sort order first (ties keep creation order).
  static std::vector<Canvas*> ActiveCanvases();
  /// The drawable size in pixels that every canvas scales to (the render system keeps Screen current).
  static Vec2 screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
  static void SetScreenSize(Vec2 size) { Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y)); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  long long _order = 0;
};

}  // namespace umb
