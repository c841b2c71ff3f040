#include <cstdlib>
#include <filesystem>

#include "platform/render/renderer2d.h"
#include "platform/ui/gallery_ui.h"
#include "platform/ui/ui_renderer.h"
#include "ui_test_fixture.h"

namespace umb {
namespace {

// Draws the widget gallery headless and keeps the picture as an artefact (UMB_ARTIFACT_DIR or the temp folder).
TEST_F(UiTest, GalleryDrawsEveryWidgetHeadless) {
  std::unique_ptr<Renderer2D> r;
  try {
    RenderOptions o;
    o.headless = true;
    r = Renderer2D::Create(o);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no software renderer: " << e.what();
  }
  AddGalleryUi(canvas->gameObject());
  Frame(3);
  r->BeginFrame({0, 0, 0, 1});
  UiRenderer::DrawAll(*r);
  const char* dir = std::getenv("UMB_ARTIFACT_DIR");
  std::filesystem::path out = std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
                              "ui_gallery.png";
  std::string error;
  EXPECT_TRUE(r->SaveScreenshot(out.string(), &error)) << error;
  // The first button ("PLAY", cyan) sits at the top left; the area between panels stays black.
  Rgba play = r->ReadPixel(30, 60);
  EXPECT_GT(play.b, 0.6f);
  EXPECT_GT(play.g, 0.5f);
  EXPECT_LT(play.r, 0.4f);
  // The first fill bar is a quarter full: green near its start, the track's grey past the quarter.
  Rgba filled = r->ReadPixel(1000 + 40, 60), empty = r->ReadPixel(1000 + 120, 60);
  EXPECT_GT(filled.g, 0.8f);
  EXPECT_LT(empty.g, 0.4f);
  Rgba gap = r->ReadPixel(646 / 2 + 4, 5);
  EXPECT_LT(gap.r + gap.g + gap.b, 0.05f);
  r->EndFrame();
}

}  // namespace
}  // namespace umb
