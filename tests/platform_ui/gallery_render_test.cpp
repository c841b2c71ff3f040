#include <cstdlib>
#include <filesystem>

#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/gallery_scene.h"
#include "platform/render/light2d.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/button.h"
#include "platform/ui/gallery_ui.h"
#include "platform/ui/ui_install.h"
#include "platform/ui/ui_renderer.h"
#include "ui_test_fixture.h"
#include "support/artefacts.h"

namespace umb {
namespace {

using test::ArtefactPath;

Vec2 CenterOf(Component* c) {
  ScreenRect r = c->GetComponent<RectTransform>()->ScreenBounds();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

TEST_F(UiTest, GalleryDrawsEveryWidgetHeadless) {
  std::unique_ptr<Renderer2D> r;
  try {
    RenderOptions o;
    o.headless = true;
    r = Renderer2D::Create(o);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no software renderer: " << e.what();
  }
  canvas->gameObject()->SetActive(false);
  AddGalleryUi(CreateGalleryCanvas()->gameObject());
  Frame(3);
  r->BeginFrame({0, 0, 0, 1});
  UiRenderer::DrawAll(*r);
  std::string error;
  EXPECT_TRUE(r->SaveScreenshot(ArtefactPath("ui_gallery.png"), &error)) << error;

  // The first button is the cyan "PLAY".
  Button* play = FindObjectsOfType<Button>().front();
  Vec2 p = CenterOf(play);
  Rgba c = r->ReadPixel(static_cast<int>(p.x) - 30, static_cast<int>(p.y));
  EXPECT_GT(c.b, 0.6f);
  EXPECT_LT(c.r, 0.4f);
  // The quarter-full bar: green in its first fifth, the track's grey past its half.
  Image* bar = nullptr;
  for (Image* i : FindObjectsOfType<Image>())
    if (i->type == Image::Type::Filled && i->fillMethod == Image::FillMethod::Horizontal && i->fillAmount < 0.3f) bar = i;
  ASSERT_NE(bar, nullptr);
  ScreenRect b = bar->GetComponent<RectTransform>()->ScreenBounds();
  int y = static_cast<int>(b.y + b.h / 2);
  EXPECT_GT(r->ReadPixel(static_cast<int>(b.x + b.w * 0.1f), y).g, 0.8f);
  EXPECT_LT(r->ReadPixel(static_cast<int>(b.x + b.w * 0.6f), y).g, 0.4f);
  // Between the two panel columns the screen stays black.
  Rgba gap = r->ReadPixel(640, 300);
  EXPECT_LT(gap.r + gap.g + gap.b, 0.05f);
  r->EndFrame();

  // After an arrow key the selected control wears a yellow glow just outside its edge.
  events->Navigate({1, 0});
  ASSERT_EQ(events->selected(), play->gameObject());
  r->BeginFrame({0, 0, 0, 1});
  UiRenderer::DrawAll(*r);
  EXPECT_TRUE(r->SaveScreenshot(ArtefactPath("ui_gallery_selected.png"), &error)) << error;
  ScreenRect pb = play->GetComponent<RectTransform>()->ScreenBounds();
  Rgba glow{0, 0, 0, 0};
  for (int dy = 1; dy <= 6; ++dy) {
    Rgba p = r->ReadPixel(static_cast<int>(pb.x + pb.w / 2), static_cast<int>(pb.y) - dy);
    if (p.r > glow.r) glow = p;
  }
  EXPECT_GT(glow.r, 0.3f);
  EXPECT_GT(glow.g, 0.3f);
  EXPECT_LT(glow.b, glow.r);
  r->EndFrame();
}

// The whole gallery scene (world pictures on the left, widgets on the right) through the render system.
TEST_F(UiTest, GallerySceneScreenshotShowsTheWidgetsBesideTheWorld) {
  canvas->gameObject()->SetActive(false);
  RenderSystem* rs = nullptr;
  try {
    RenderOptions o;
    o.headless = true;
    rs = Engine::Instance().AddSystem(std::make_unique<RenderSystem>(o));
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no software renderer: " << e.what();
  }
  InstallInterface();
  RegisterGalleryUi();
  {
    World::BuildScope scope;
    GalleryScene::Build();
  }
  std::string path = ArtefactPath("gallery_scene.png");
  rs->RequestScreenshot(Time::frameCount() + 3, path);
  for (int i = 0; i < 4; ++i) Engine::Instance().Step(1.0f / 60.0f);
  ASSERT_EQ(rs->screenshotResults().size(), 1u);
  EXPECT_TRUE(rs->screenshotResults()[0].ok) << rs->screenshotResults()[0].error;
  // Every button of the widgets lies in the right part of the screen, clear of the world pictures.
  for (Button* b : FindObjectsOfType<Button>())
    EXPECT_GE(b->GetComponent<RectTransform>()->ScreenBounds().x, 0.56f * 1280 - 1) << b->name();
  Engine::Instance().RemoveAllSystems();
  Lighting::Reset();  // the gallery's darkness, which a scene load would have taken
}

}  // namespace
}  // namespace umb
