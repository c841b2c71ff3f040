#include "platform/render/text_mesh.h"

#include <cmath>

#include "platform/engine/transform.h"
#include "platform/log/debug.h"
#include "platform/render/render_context.h"

namespace umb {

namespace {
// Measuring happens at a fixed size and scales, so bounds do not depend on the camera's zoom.
constexpr int kMeasurePx = 64;
}

namespace {
// A machine without any font shows no world text rather than failing the scene; it is said once in the log.
std::shared_ptr<Font> SystemFont(bool bold) {
  try {
    return bold ? Font::DefaultBold() : Font::Default();
  } catch (const std::exception& e) {
    static bool said = false;
    if (!said) Debug::Log(std::string("World text is not drawn: ") + e.what());
    said = true;
    return nullptr;
  }
}
}  // namespace

TextMesh::TextMesh() : _font(SystemFont(false)) { setLit(false); }

void TextMesh::setBold(bool bold) { _font = SystemFont(bold); }

float TextMesh::scaleY() const { return std::fabs(transform()->lossyScale().y); }

Vec2 TextMesh::worldSize() const {
  if (_text.empty() || !_font) return {0, 0};
  float lh = _font->LineHeight(kMeasurePx);
  float unit = _characterSize * scaleY() / lh;  // world units per measured pixel
  if (unit <= 0) return {0, 0};
  Vec2 px = _font->Measure(kMeasurePx, _text, _wrapWidth > 0 ? _wrapWidth / unit : 0);
  return px * unit;
}

BoundsBox TextMesh::bounds() const {
  Vec2 s = worldSize();
  Vec3 p = transform()->position();
  float cx = p.x, cy = p.y;
  if (_alignH == TextAlignH::Left) cx += s.x * 0.5f;
  else if (_alignH == TextAlignH::Right) cx -= s.x * 0.5f;
  if (_alignV == TextAlignV::Top) cy -= s.y * 0.5f;
  else if (_alignV == TextAlignV::Bottom) cy += s.y * 0.5f;
  return {{cx, cy, p.z}, {s.x * 0.5f, s.y * 0.5f, 0}};
}

void TextMesh::Draw(RenderContext& ctx) {
  if (_text.empty() || _color.a <= 0 || !_font) return;
  float ppu = ctx.pixelsPerUnit();
  float lh64 = _font->LineHeight(kMeasurePx);
  // Pick the pixel size whose line height matches the wanted on-screen height.
  int px = static_cast<int>(std::lround(kMeasurePx * (_characterSize * scaleY() * ppu) / lh64));
  if (px < 2) return;
  BoundsBox b = bounds();
  Vec2 tl = ctx.ToScreen({b.center.x - b.extents.x, b.center.y + b.extents.y});
  Vec2 br = ctx.ToScreen({b.center.x + b.extents.x, b.center.y - b.extents.y});
  float wrap = _wrapWidth > 0 ? _wrapWidth * ppu : 0;
  Vec2 size = _font->Measure(px, _text, wrap);
  // The block's real pixel size is centred where the world box lands; the rect is the wrap width wide so the
  // lines break as measured, and it is shifted so that the block (aligned inside it) lands there.
  Vec2 mid = (tl + br) * 0.5f;
  float w = wrap > 0 ? wrap : size.x;
  float left = mid.x - size.x * 0.5f;
  if (_alignH == TextAlignH::Center) left = mid.x - w * 0.5f;
  else if (_alignH == TextAlignH::Right) left = mid.x + size.x * 0.5f - w;
  ScreenRect rect{left, mid.y - size.y * 0.5f, w, size.y};
  TextLayout layout{_alignH, TextAlignV::Top, wrap > 0, 1.0f};
  ctx.target().DrawText(*_font, px, _text, rect, _color, layout, _additive ? BlendMode::Additive : BlendMode::Normal);
}

}  // namespace umb
