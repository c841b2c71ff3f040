#pragma once
#include "platform/engine/math_types.h"

namespace umb {

/// Screen rectangle in pixels, origin at the top left.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
};

/// What the renderer offers to the immediate-mode interface pass.
class GuiPainter {
 public:
  virtual ~GuiPainter() = default;
  virtual void FillRect(const ScreenRect& rect, Rgba color) = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
};

/// Immediate-mode painting for OnGUI; without a renderer (no window, no screenshot) calls do nothing.
class Gui {
 public:
  static void FillRect(const ScreenRect& rect, Rgba color) {
    if (s_painter) s_painter->FillRect(rect, color);
  }
  static void FillScreen(Rgba color) { FillRect({0, 0, static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())}, color); }
  static int ScreenWidth() { return s_painter ? s_painter->ScreenWidth() : 1280; }
  static int ScreenHeight() { return s_painter ? s_painter->ScreenHeight() : 720; }
  static void SetPainter(GuiPainter* painter) { s_painter = painter; }
  static GuiPainter* painter() { return s_painter; }

 private:
  static inline GuiPainter* s_painter = nullptr;
};

}  // namespace umb
