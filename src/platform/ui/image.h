#pragma once
#include "platform/render/render_types.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace umb {

/// A region of a texture, with a 9-slice border, sized in canvas units by pixelsPerUnit.
struct UiSprite {
  TextureHandle texture;
  ScreenRect src{0, 0, 0, 0};  ///< texture pixels; w or h <= 0 means the whole texture
  SliceBorder border;          ///< texture pixels kept unstretched when sliced
  float pixelsPerUnit = 1;     ///< texture pixels per canvas unit (2 for a texture drawn at twice the detail)
  bool valid() const { return texture.valid(); }
  Vec2 size() const;           ///< natural size in canvas units
};

/// A rectangle of colour, optionally textured: stretched, 9-sliced, or filled part-way (horizontal,
/// vertical or radial from the top, clockwise).
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  UiSprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// 0..1 of the image shown when filled.
  float fillAmount = 1;
  /// Horizontal: from the left (false: from the right). Vertical: from the bottom. Radial: clockwise from the top.
  bool fillClockwise = true;
  bool fillFromStart = true;
  bool preserveAspect = false;
  bool flipX = false, flipY = false;
  BlendMode blend = BlendMode::Normal;

  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  void Draw(const UiDrawContext& ctx) override;
  bool DescribeLook(LookHash& hash) const override;
  Vec2 PreferredSize(float width) const override;
  /// Draws a sprite 9-sliced over `r` (own space) as one mesh.
  static void DrawSliced(const UiDrawContext& ctx, const UiSprite& sprite, const UiRect& r, Rgba col,
                         BlendMode blend = BlendMode::Normal);

 private:
  void DrawFilled(const UiDrawContext& ctx, const UiRect& r, Rgba col);
  void DrawRadial(const UiDrawContext& ctx, const UiRect& r, Rgba col);
};

}  // namespace umb
