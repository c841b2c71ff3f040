#pragma once
#include "platform/engine/gui.h"
#include "platform/engine/math_types.h"

namespace umb {

/// How a drawn pixel combines with what is already there.
enum class BlendMode {
  Normal,    ///< alpha blending
  Additive,  ///< adds colour weighted by alpha: glows and light
  Multiply,  ///< multiplies the target by the colour: the darkness layer
  Opaque,    ///< overwrites, alpha included
};

/// Horizontal and vertical placement of text inside its rectangle.
enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

/// Layout of a block of text. Line breaks ("\n") always break; with `wrap` lines also break at spaces (and inside
/// a word longer than the rectangle) to fit its width.
struct TextLayout {
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool wrap = false;
  float lineSpacing = 1.0f;  ///< multiplies the font's line height
};

/// One corner of a triangle for Renderer2D::DrawGeometry: pixel position, colour, texture coordinate (0..1).
struct Vertex2D {
  Vec2 position;
  Rgba color;
  Vec2 uv;
};

/// Border widths in texture pixels of a 9-slice image: corners keep their size, edges and centre stretch.
struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
};

inline ScreenRect IntersectRects(const ScreenRect& a, const ScreenRect& b) {
  float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
  float x1 = (a.x + a.w) < (b.x + b.w) ? (a.x + a.w) : (b.x + b.w);
  float y1 = (a.y + a.h) < (b.y + b.h) ? (a.y + a.h) : (b.y + b.h);
  return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

}  // namespace umb
