/*
 * Measures and draws a string with a shared regular or bold font. Measuring works in canvas units,
 * while Draw first fits the size to the rectangle and then scales it to screen pixels. Without a
 * font, measurements return zero and Draw does nothing.
 */
#include "platform/ui/text.h"

#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "platform/log/debug.h"
#include "platform/render/renderer2d.h"

namespace umb {

namespace {
std::shared_ptr<Font> LoadFont(bool bold) {
  try {
    return bold ? Font::DefaultBold() : Font::Default();
  } catch (const std::exception& e) {
    static bool reported = false;
    // The flag is shared by both weights, so if neither loads, only the first failure is logged.
    if (!reported) Debug::Log(std::string("Interface text has no font: ") + e.what());
    reported = true;
    return nullptr;
  }
}
int Px(float size) { return std::max(1, static_cast<int>(std::lround(size))); }
}  // namespace

Font* Text::font() const {
  // Each weight is loaded once for the whole program. A failed load is kept as null and not tried
  // again.
  static std::shared_ptr<Font> regular = LoadFont(false);
  static std::shared_ptr<Font> boldFont = LoadFont(true);
  return bold && boldFont ? boldFont.get() : regular.get();
}

Vec2 Text::PreferredSize(float width) const {
  Font* f = font();
  if (!f) return {0, 0};
  int px = Px(fontSize);
  Vec2 m = f->Measure(px, text, wrap && width > 0 ? width : 0, lineSpacing);
  // Empty text still takes one line of height, so a layout does not collapse around it.
  if (text.empty()) m.y = f->LineHeight(px, lineSpacing);
  return m;
}

float Text::LineHeight() const {
  Font* f = font();
  return f ? f->LineHeight(Px(fontSize), lineSpacing) : 0;
}

float Text::PrefixWidth(const std::string& line, std::size_t bytes) const {
  Font* f = font();
  if (!f) return 0;
  return f->TextWidth(Px(fontSize), line.substr(0, std::min(bytes, line.size())));
}

float Text::FittedFontSize(Vec2 size) const {
  if (!bestFit) return fontSize;
  Font* f = font();
  if (!f) return fontSize;
  float s = fontSize;
  while (s > minFontSize) {
    Vec2 m = f->Measure(Px(s), text, wrap ? size.x : 0, lineSpacing);
    if (m.x <= size.x + 0.5f && m.y <= size.y + 0.5f) break;
    // Shrinks one unit at a time: from 24 with a minimum of 10 it measures 24 down to 11, then
    // settles for 10 unmeasured. The final max corrects a last step that lands below a fractional
    // minimum.
    s -= 1;
  }
  return std::max(s, minFontSize);
}

bool Text::DescribeLook(LookHash& h) const {
  h.Add(color);
  h.Add(tint);
  h.Add(text);
  h.Add(fontSize);
  h.Add(bold);
  h.Add(alignH);
  h.Add(alignV);
  h.Add(wrap);
  h.Add(lineSpacing);
  h.Add(bestFit);
  h.Add(minFontSize);
  // True only for Text itself, since a subclass may draw from fields that are not added here. A
  // new field that affects Draw needs its own Add.
  return typeid(*this) == typeid(Text);
}

void Text::Draw(const UiDrawContext& ctx) {
  Rgba col = EffectiveColor(ctx.alpha);
  Font* f = font();
  if (!f || text.empty() || col.a <= 0.001f || !ctx.renderer || ctx.pixelScale <= 0.01f) return;
  float size = FittedFontSize(ctx.rect.size());
  int px = Px(size * ctx.pixelScale);
  if (px < 2) return;
  TextLayout layout;
  layout.alignH = alignH;
  layout.alignV = alignV;
  layout.wrap = wrap;
  layout.lineSpacing = lineSpacing;
  ctx.renderer->DrawText(*f, px, text, ctx.ScreenOf(ctx.rect), col, layout);
}

}  // namespace umb
