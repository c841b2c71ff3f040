/*
 * Draws a text's glow by turning the rings and directions into offset rectangles and handing them
 * to the renderer in a single call. The rings and directions also enter the look hash, so a kept
 * picture is redrawn when either changes.
 */
#include "platform/ui/text_glow.h"

#include <cmath>
#include <typeinfo>

#include "platform/render/renderer2d.h"

namespace umb {

void TextGlow::Draw(const UiDrawContext& ctx) {
  Rgba col = EffectiveColor(ctx.alpha);
  Font* f = font();
  if (!f || text.empty() || col.a <= 0.001f || !ctx.renderer || ctx.pixelScale <= 0.01f || rings.empty()) return;
  float size = FittedFontSize(ctx.rect.size());
  int px = std::max(1, static_cast<int>(std::lround(size * ctx.pixelScale)));
  if (px < 2) return;
  std::vector<ScreenRect> rects;
  std::vector<float> alphas;
  for (const Ring& ring : rings)
    for (Vec2 d : directions) {
      UiRect r = ctx.rect;
      r.x += d.x * ring.radius;
      r.y += d.y * ring.radius;
      // Rectangles and alphas grow in step: entry i of one belongs to entry i of the other.
      rects.push_back(ctx.ScreenOf(r));
      alphas.push_back(ring.alpha);
    }
  TextLayout layout;
  layout.alignH = alignH;
  layout.alignV = alignV;
  layout.wrap = wrap;
  layout.lineSpacing = lineSpacing;
  ctx.renderer->DrawTextGlow(*f, px, text, rects, alphas, col, layout);
}

bool TextGlow::DescribeLook(LookHash& h) const {
  Text::DescribeLook(h);
  for (const Ring& r : rings) h.Add(r);
  for (Vec2 d : directions) h.Add(d);
  // A derived class may draw from state not hashed here, so only the exact type reports itself as
  // keepable.
  return typeid(*this) == typeid(TextGlow);
}

}  // namespace umb
