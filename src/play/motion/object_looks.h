#pragma once
#include <string>

#include "platform/engine/math_types.h"
#include "platform/render/sprite.h"

namespace umb {

class GameObject;
class SpriteRenderer;

/// The pictures of level objects, drawn in code: white shapes that the sprite colour tints.
class ObjectLooks {
 public:
  /// Star: a six-spiked star (spinners). Halo: a soft square glow that keeps its look when stretched
  /// (moving platforms of any size).
  enum class Shape { Box, Frame, Spike, Disc, Glow, Key, Arrow, Diamond, Star, Halo };
  /// A 64 x 64 pixel picture, 0.64 units wide at scale 1; built once per shape.
  static const Sprite& Get(Shape shape);
  /// A soft glow around a box of `inner` world units, drawn `size` units large, edges equally soft on all
  /// sides whatever the proportions (a stretched Halo is not); built once per pair of sizes.
  static const Sprite& HaloFor(Vec2 inner, Vec2 size);
  /// Adds a sprite renderer with the shape, colour and world size to `object`.
  static SpriteRenderer* AddSprite(GameObject* object, Shape shape, Rgba color, Vec2 size, bool additive = false);
};

}  // namespace umb
