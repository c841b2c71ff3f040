#pragma once
#include "platform/engine/gui.h"
#include "platform/engine/transform.h"
#include "platform/ui/ui_rect.h"

namespace umb {

class Renderer2D;
class Canvas;

/// What a graphic needs to draw itself: the renderer, its rectangle and the map from its own space to pixels.
struct UiDrawContext {
  Renderer2D* renderer = nullptr;
  const Canvas* canvas = nullptr;
  UiRect rect;          ///< own space, origin at the pivot, y up
  Affine2D toScreen;    ///< own space → screen pixels (y down)
  float alpha = 1;      ///< product of the canvas groups above
  float pixelScale = 1; ///< screen pixels per own unit (uniform part of the scale)
  bool rotated = false; ///< the map turns or mirrors, so axis-aligned shortcuts do not apply

  Vec2 ToScreen(Vec2 local) const { return toScreen.Apply(local); }
  /// Axis-aligned screen rectangle of a local rectangle.
  ScreenRect ScreenOf(const UiRect& local) const;
  /// Corners of a local rectangle in pixels: top-left, top-right, bottom-right, bottom-left.
  void ScreenCorners(const UiRect& local, Vec2 out[4]) const;
};

}  // namespace umb
