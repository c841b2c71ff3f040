#pragma once
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace umb {

/// Draws a sprite at its object's placement: colour with opacity, flips, additive blending for glows.
/// A "_MainTex" texture offset (fractions of the sprite, wrapping) scrolls the picture inside the sprite.
class SpriteRenderer : public Renderer {
 public:
  const Sprite& sprite() const { return _sprite; }
  void setSprite(const Sprite& sprite) {
    _sprite = sprite;
    BoundsChanged();
  }
  Rgba color() const { return _color; }
  void setColor(Rgba color) { _color = color; }
  bool flipX() const { return _flipX; }
  bool flipY() const { return _flipY; }
  void setFlipX(bool v) {
    _flipX = v;
    BoundsChanged();
  }
  void setFlipY(bool v) {
    _flipY = v;
    BoundsChanged();
  }
  /// Additive: the sprite adds light to what is behind it (glow discs, sparks).
  bool additive() const { return _additive; }
  void setAdditive(bool v) { _additive = v; }
  /// Size of the drawn rectangle in world units before the transform's scale (the sprite's own size when unset).
  void setSize(Vec2 size) {
    _size = size;
    BoundsChanged();
  }
  Vec2 size() const;

  BoundsBox bounds() const override;
  bool boundsFollowTransform() const override { return true; }
  void Draw(RenderContext& context) override;

 private:
  void LocalCorners(Vec2 out[4]) const;
  Sprite _sprite;
  Rgba _color;
  bool _flipX = false, _flipY = false, _additive = false;
  Vec2 _size{-1, -1};
};

}  // namespace umb
