#include "platform/render/renderer2d.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_renderer.h"
#include "platform/ui/ui_style.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// Elements a mask keeps out of sight are not drawn; what can show inside the mask still does.
TEST_F(UiTest, MaskedElementsDrawWhereverTheyReachIntoTheMask) {
  std::unique_ptr<Renderer2D> r;
  try {
    RenderOptions o;
    o.headless = true;
    r = Renderer2D::Create(o);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no software renderer: " << e.what();
  }
  RectTransform* view = Rect(root(), "View", {0, 0}, {400, 300});
  view->gameObject()->AddComponent<RectMask>();
  // Half across the mask's lower edge.
  Box(view->transform(), "Straddling", {0, -150}, {200, 100})->color = {1, 0, 0, 1};
  // Far below the mask, with a child placed back inside it.
  Image* far = Box(view->transform(), "Far", {0, -2000}, {100, 100});
  far->color = {0, 0, 1, 1};
  Box(far->transform(), "Child", {-150, 2050}, {60, 60})->color = {0, 1, 0, 1};
  // An outline over a fill: its clear middle leaves the fill as it was.
  Image* fill = Box(view->transform(), "Fill", {130, 80}, {120, 120});
  fill->color = {1, 1, 0, 1};
  Image* ring = Box(fill->transform(), "Ring", {0, 0}, {120, 120});
  ring->sprite = UiStyle::RoundedOutline();
  ring->type = Image::Type::Sliced;
  ring->color = {1, 1, 1, 1};
  Frame(2);
  r->BeginFrame({0, 0, 0, 1});
  UiRenderer::DrawAll(*r);
  auto at = [&](Vec2 p) {
    Vec2 s = Screen(p);
    return r->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  EXPECT_GT(at({0, -130}).r, 0.9f);   // the straddling box inside the mask
  EXPECT_LT(at({0, -170}).r, 0.1f);   // and cut at its edge
  EXPECT_GT(at({-150, 50}).g, 0.9f);  // the far box's child
  Rgba middle = at({130, 80});
  EXPECT_GT(middle.r, 0.9f);
  EXPECT_GT(middle.g, 0.9f);
  EXPECT_LT(middle.b, 0.1f);
  EXPECT_GT(at({130, 80 + 59.5f}).b, 0.9f);  // the ring's own edge
  r->EndFrame();
}

}  // namespace
}  // namespace umb
