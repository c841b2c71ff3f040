#pragma once
#include "platform/engine/component.h"
#include "platform/ui/look_hash.h"
#include "platform/ui/ui_draw_context.h"

namespace umb {

class RectTransform;

/// Base of everything an interface element draws: a colour and whether it takes touches.
class Graphic : public Component {
 public:
  Rgba color{1, 1, 1, 1};
  /// Touches that land on this graphic stop here (and go to the handlers above it).
  bool raycastTarget = true;

  /// Draws inside ctx.rect; called in tree order, parents before children.
  virtual void Draw(const UiDrawContext& ctx) = 0;
  /// Whether a point in own space hits the graphic (the whole rectangle by default).
  virtual bool HitTest(Vec2 local, const UiRect& rect) const { return rect.Contains(local); }
  /// Adds everything its drawing depends on besides its rectangle to `hash` (kept pictures compare it); false
  /// when it cannot say, which keeps it out of kept pictures.
  virtual bool DescribeLook(LookHash& /*hash*/) const { return false; }
  /// Size it would like under a layout group (-1 = no preference); `width` constrains wrapping text.
  virtual Vec2 PreferredSize(float /*width*/) const { return {-1, -1}; }

  RectTransform* rectTransform() const;
  /// The tint a selectable applies on top of `color` (pressed, highlighted, disabled looks).
  Rgba tint{1, 1, 1, 1};
  Rgba EffectiveColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
  }

  void Awake() override;
};

}  // namespace umb
