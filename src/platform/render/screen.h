#pragma once

namespace umb {

/// Size of the drawing surface in pixels, kept current by RenderSystem (1280 x 720 until something draws).
class Screen {
 public:
  static int width() { return s_width; }
  static int height() { return s_height; }
  static float aspect() { return s_height > 0 ? static_cast<float>(s_width) / s_height : 1.0f; }
  static void SetSize(int w, int h) {
    if (w > 0 && h > 0) { s_width = w; s_height = h; }
  }

 private:
  static inline int s_width = 1280;
  static inline int s_height = 720;
};

}  // namespace umb
