/*
 * Renders one small interface with its CachedLayer switched on and then off, and compares the two
 * pixel read-backs. The uncached drawing is the reference, and the comparison is exact, so a
 * rounding difference in blending would also fail. After a child's colour and another child's
 * active state change, the same pair of drawings shows whether the kept picture was renewed.
 */
#include "platform/ui/cached_layer.h"

#include "platform/render/renderer2d.h"
#include "platform/ui/ui_renderer.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// A kept backdrop must draw the very pixels of drawing it all again, and notice when something in it changes.
TEST_F(UiTest, CachedLayerDrawsTheSamePixelsAndFollowsChanges) {
  std::unique_ptr<Renderer2D> r;
  try {
    RenderOptions o;
    o.headless = true;
    r = Renderer2D::Create(o);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no software renderer: " << e.what();
  }
  std::vector<std::uint8_t> px;
  // 37 and 256 share no factor, so each run of 256 pixels holds every alpha value once, in
  // scattered order (0, 37, 74 and so on). Partly transparent pixels are where blending through a
  // kept picture could differ.
  for (int i = 0; i < 32 * 32; ++i)
    px.insert(px.end(), {255, 255, 255, static_cast<std::uint8_t>((i * 37) % 256)});
  UiSprite haze;
  haze.texture = TextureHandle::Create(32, 32, px);

  RectTransform* back = Rect(root(), "Backdrop", {0, 0}, {0, 0});
  back->anchorMin = {0, 0};
  back->anchorMax = {1, 1};
  back->gameObject()->AddComponent<Image>()->color = {0.02f, 0.03f, 0.08f, 1};
  auto* cached = back->gameObject()->AddComponent<CachedLayer>();
  Image* glow = Box(back->transform(), "Haze", {500, -250}, {900, 640});  // runs off two edges
  glow->sprite = haze;
  glow->color = {0.3f, 0.8f, 1, 0.4f};
  glow->blend = BlendMode::Additive;
  Image* mote = Box(back->transform(), "Mote", {-300, 100}, {120, 90});
  mote->sprite = haze;
  mote->blend = BlendMode::Additive;
  Image* panel = Box(root(), "Panel", {0, 0}, {300, 200});  // over the backdrop, not part of it
  panel->color = {0.5f, 0.2f, 0.6f, 0.7f};
  Frame();

  auto draw = [&](bool keep) {
    cached->setEnabled(keep);
    r->BeginFrame({0, 0, 0, 1});
    UiRenderer::DrawAll(*r);
    return r->ReadPixels();
  };
  auto first = draw(true);
  EXPECT_EQ(first, draw(false));
  EXPECT_EQ(draw(true), first) << "drawn from the kept picture";

  glow->color = {1, 0.4f, 0.2f, 0.5f};
  mote->transform()->gameObject()->SetActive(false);
  Frame();
  auto changed = draw(true);
  // Makes sure the edits are visible at all; without that, the next comparison would prove nothing
  // about renewal.
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed, draw(false));
}

}  // namespace
}  // namespace umb
