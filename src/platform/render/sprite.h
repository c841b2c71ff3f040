#pragma once
#include <string>

#include "platform/engine/math_types.h"
#include "platform/render/render_types.h"
#include "platform/render/texture.h"

namespace umb {

/// A picture cut from a texture: the rectangle in texture pixels, how many pixels make one world unit, and the
/// pivot (0..1 from the bottom left) that sits on the object's position. `border` is for 9-slice drawing.
struct Sprite {
  TextureHandle texture;
  ScreenRect rect;  ///< texture pixels; an empty rect means the whole texture
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  SliceBorder border;
  std::string name;

  bool valid() const { return texture.valid(); }
  /// The rect in texture pixels, the whole texture for an empty rect.
  ScreenRect pixelRect() const {
    if (rect.w > 0 && rect.h > 0) return rect;
    return {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
  }
  /// Size in world units.
  Vec2 size() const {
    ScreenRect r = pixelRect();
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {r.w / ppu, r.h / ppu};
  }
  bool operator==(const Sprite& o) const {
    return texture == o.texture && rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w &&
           rect.h == o.rect.h && pixelsPerUnit == o.pixelsPerUnit && pivot == o.pivot;
  }
};

}  // namespace umb
