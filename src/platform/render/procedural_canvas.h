#pragma once
#include <functional>
#include <vector>

#include "platform/engine/math_types.h"
#include "platform/render/texture.h"

namespace umb {

/// A small CPU picture drawn with signed distance shapes (smooth edges at any size), turned into a texture.
/// Coordinates are pixels from the top left; pixel centres sit at +0.5.
class ProceduralCanvas {
 public:
  using Sdf = std::function<float(Vec2)>;  ///< negative inside, in pixels

  ProceduralCanvas(int width, int height);
  int width() const { return _w; }
  int height() const { return _h; }

  /// Paints `color` over the canvas where the shape is, with a one-pixel smooth edge.
  void Fill(const Sdf& shape, Rgba color);
  /// Paints with a colour chosen per point (gradients).
  void FillShaded(const Sdf& shape, const std::function<Rgba(Vec2)>& color);
  /// Removes what is under the shape (holes).
  void Erase(const Sdf& shape);
  /// A soft radial light: full at the centre, gone at `radius`.
  void Glow(Vec2 center, float radius, Rgba color, float sharpness = 4);
  /// A lamp's pool of light: a broad bright middle, (1 - t^2)^2 falloff to zero at `radius`.
  void Pool(Vec2 center, float radius, Rgba color);

  Rgba At(int x, int y) const { return _px[static_cast<std::size_t>(y) * _w + x]; }
  TextureHandle ToTexture(TextureFilter filter = TextureFilter::Linear) const;

  // Shapes.
  static Sdf Circle(Vec2 c, float r);
  static Sdf Ring(Vec2 c, float r, float width);
  static Sdf RoundRect(float x, float y, float w, float h, float radius);
  static Sdf Capsule(Vec2 a, Vec2 b, float r);
  static Sdf Polygon(std::vector<Vec2> points);
  /// An arc of a ring from angle a0 to a1 (degrees, counter-clockwise on screen from +x), round ends.
  static Sdf Arc(Vec2 c, float r, float width, float a0, float a1);
  static Sdf Union(Sdf a, Sdf b);
  static Sdf Subtract(Sdf a, Sdf b);

 private:
  void Blend(std::size_t i, Rgba c, float coverage);
  int _w, _h;
  std::vector<Rgba> _px;  // straight alpha
};

}  // namespace umb
