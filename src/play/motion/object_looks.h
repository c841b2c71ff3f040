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
  enum class Shape { Box, Frame, Spike, Disc, Glow, Key, Arrow, Diamond };
  /// A 64 x 64 pixel picture, 0.64 units wide at scale 1; built once per shape.
  static const Sprite& Get(Shape shape);
  /// Adds a sprite renderer with the shape, colour and world size to `object`.
  static SpriteRenderer* AddSprite(GameObject* object, Shape shape, Rgba color, Vec2 size, bool additive = false);
};

}  // namespace umb
