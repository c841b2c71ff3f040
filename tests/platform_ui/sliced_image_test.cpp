#include "platform/render/renderer2d.h"
#include "platform/ui/ui_renderer.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// A 9-slice drawn part by part through the kept stretched pictures must give the pixels of SDL drawing the
// whole mesh: every part, on textures of odd sizes, borders shrunk, tinted and additive, with a clear middle
// left out.
TEST_F(UiTest, SlicedImagesDrawPartByPartWithTheMeshesPixels) {
  std::unique_ptr<Renderer2D> r;
  try {
    RenderOptions o;
    o.headless = true;
    r = Renderer2D::Create(o);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no software renderer: " << e.what();
  }
  // `clearFrom`..`clearTo` (texels, both axes) is fully transparent, as the middle of an outline is.
  auto picture = [](int w, int h, int clearFrom = 0, int clearTo = 0) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) {
      int x = i % w, y = i / w;
      bool clear = x >= clearFrom && x < clearTo && y >= clearFrom && y < clearTo;
      px.insert(px.end(), {static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(200 - i % 97),
                           static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(clear ? 0 : 60 + i % 190)});
    }
    UiSprite s;
    s.texture = TextureHandle::Create(w, h, px);
    return s;
  };
  UiSprite odd = picture(45, 37);
  odd.border = {13, 9, 11, 14};
  UiSprite halfDetail = picture(96, 96, 38, 58);
  halfDetail.border = {38, 38, 38, 38};
  halfDetail.pixelsPerUnit = 2;
  struct Case {
    const UiSprite* sprite;
    Vec2 at, size;
    Rgba color;
    BlendMode blend;
  };
  const Case cases[] = {
      {&odd, {-300, 120}, {333, 211}, {1, 1, 1, 1}, BlendMode::Normal},
      {&odd, {100, 150}, {17, 15}, {0.4f, 0.9f, 0.7f, 0.8f}, BlendMode::Normal},  // borders shrink to fit
      {&halfDetail, {200, -140}, {420.5f, 150.3f}, {0.3f, 0.8f, 1, 0.6f}, BlendMode::Additive},
      {&halfDetail, {-620, -330}, {300, 200}, {1, 0.8f, 0.3f, 1}, BlendMode::Normal},  // past two edges
  };
  for (const Case& c : cases) {
    Image* img = Box(root(), "Sliced", c.at, c.size);
    img->sprite = *c.sprite;
    img->type = Image::Type::Sliced;
    img->color = c.color;
    img->blend = c.blend;
  }
  Frame();
  auto draw = [&](bool partByPart) {
    r->setKeepStretched(partByPart);
    r->BeginFrame({0.1f, 0.12f, 0.2f, 1});
    UiRenderer::DrawAll(*r);
    return r->ReadPixels();
  };
  EXPECT_EQ(draw(true), draw(false));
}

}  // namespace
}  // namespace umb
