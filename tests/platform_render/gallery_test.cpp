/*
 * Loads the gallery scene in a headless engine, runs it to the frame of a requested screenshot,
 * then checks the layout of its pieces from their world bounds. Only renderers whose object name
 * starts with "item:" or "label:" take part. The engine, scene list and lighting are process-wide,
 * so the test clears the engine first and takes everything down at the end.
 */
#include "platform/render/gallery_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/text_mesh.h"

namespace umb {
namespace {

// Comparisons are strict, so boxes that only share an edge do not overlap: x 0 to 1 beside x 1 to
// 2 passes.
bool Overlap(const BoundsBox& a, const BoundsBox& b) {
  return a.min().x < b.max().x && b.min().x < a.max().x && a.min().y < b.max().y && b.min().y < a.max().y;
}

// Renders the gallery headless at 1280 x 720 and keeps the picture as a test artefact (gallery.png in the working
// folder, or in $UMB_ARTIFACT_DIR).
TEST(Gallery, ShowsEveryPieceWithoutAccidentalOverlapAndIsScreenshot) {
  Engine& e = Engine::Instance();
  e.RemoveAllSystems();
  e.ResetWorld();
  RenderOptions o;
  o.headless = true;
  auto* rs = e.AddSystem(std::make_unique<RenderSystem>(o));
  GalleryScene::Register();
  ASSERT_TRUE(Scenes::LoadImmediate(GalleryScene::kName));

  const char* dir = std::getenv("UMB_ARTIFACT_DIR");
  std::filesystem::path out = std::filesystem::path(dir ? dir : ".") / "gallery.png";
  rs->RequestScreenshot(40, out.string());
  // The loop must reach frame 40, the one requested above, or no result would be recorded.
  for (int i = 0; i < 40; ++i) e.Step(1.0f / 60);
  ASSERT_EQ(rs->screenshotResults().size(), 1u);
  EXPECT_TRUE(rs->screenshotResults()[0].ok) << rs->screenshotResults()[0].error;

  std::vector<std::pair<std::string, BoundsBox>> pieces;
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // UiArea().x is a fraction of the screen width; it is turned into pixels and then into world x,
  // to compare with bounds.
  float uiLeft = cam->ScreenToWorldPoint({GalleryScene::UiArea().x * Screen::width(), 0, 0}).x;
  for (Renderer* r : Renderer::All()) {
    const std::string& n = r->gameObject()->name();
    if (n.rfind("item:", 0) != 0 && n.rfind("label:", 0) != 0) continue;
    pieces.push_back({n, r->bounds()});
    EXPECT_TRUE(r->isVisible()) << n << " is off screen";
    EXPECT_LT(r->bounds().max().x, uiLeft) << n << " reaches into the widgets' area";
  }
  EXPECT_GT(pieces.size(), 40u);
  // Starting `j` after `i` tests each pair once and never a piece against itself.
  for (std::size_t i = 0; i < pieces.size(); ++i)
    for (std::size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second)) << pieces[i].first << " overlaps " << pieces[j].first;
  // The gallery's darkness and its scene go with it, as the next scene load would take them.
  e.ResetWorld();
  e.RemoveAllSystems();
  Lighting::Reset();
  Scenes::Clear();
}

}  // namespace
}  // namespace umb
