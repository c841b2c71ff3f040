// The built level drawn headless: every item kind must put pixels on screen. With UMB_LEVEL_SHOW_DIR set the
// frame, the map text and the stored text are also written there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "level/level_document_codec.h"
#include "level/level_preview_painter.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/json/canonical_json.h"
#include "platform/render/renderer2d.h"
#include "sample_level.h"

namespace umb {
namespace {

TEST(LevelPreview, EveryItemKindIsDrawn) {
  // Objects left by an earlier test would be drawn as well and could cover the spots that are
  // sampled.
  Engine::Instance().ResetWorld();
  LevelTemplates::Register();
  GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
  auto* loader = level->GetComponent<MapDataLoader>();
  loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
  MapDocument doc = test::SampleLevel();
  OrderedJson map = MapDocumentToJson(doc);
  std::string stored = LevelDocumentCodec::Encode(map);
  // The checks below loop over the loaded objects and would pass with nothing to look at if the
  // load failed.
  ASSERT_TRUE(loader->LoadMap(stored));

  RenderOptions opt;
  // Draws without a window, so the test also runs on a machine without a display.
  opt.headless = true;
  auto r = Renderer2D::Create(opt);
  ASSERT_TRUE(r);
  WorldView view{{10, 2.6f}, 12, r->OutputSize()};
  r->BeginFrame({0, 0, 0, 1});
  LevelPreviewPainter::DrawScene(*r, view);

  // A spot away from the objects supplies the colour to compare with. The clear colour would not
  // do, as the level draws a background over it.
  Vec2 emptySpot = view.ToScreen({19.5f, 7});
  Rgba bg = r->ReadPixel(static_cast<int>(emptySpot.x), static_cast<int>(emptySpot.y));
  // Samples a grid around a point, 0.3 to each side in steps of 0.075, and stops at the first
  // pixel that differs. With half a cell being 0.32, the grid stays inside the cell around a cell
  // centre, so a neighbouring tile cannot count.
  auto drawnNear = [&](Vec2 world) {
    float half = 0.3f;
    for (float dx = -half; dx <= half; dx += 0.075f)
      for (float dy = -half; dy <= half; dy += 0.075f) {
        Vec2 s = view.ToScreen({world.x + dx, world.y + dy});
        Rgba p = r->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        // The differences of the three colour channels are added up, and a small sum still counts
        // as background.
        if (std::abs(p.r - bg.r) + std::abs(p.g - bg.g) + std::abs(p.b - bg.b) > 0.05f) return true;
      }
    return false;
  };
  // Shows that the sampling can also say no; otherwise the checks below would prove nothing.
  EXPECT_FALSE(drawnNear({19.5f, 7})) << "the empty spot is background";
  for (const auto& rec : loader->LoadedObjects()) {
    ASSERT_NE(rec->Object, nullptr) << ObjectTypeName(rec->Config.Type);
    EXPECT_TRUE(drawnNear(rec->Object->transform()->position().xy())) << ObjectTypeName(rec->Config.Type);
  }
  EXPECT_TRUE(drawnNear(loader->GetWorldPos2({0, 0}).xy())) << "a wall tile";

  if (const char* dir = std::getenv("UMB_LEVEL_SHOW_DIR")) {
    std::string error;
    EXPECT_TRUE(r->SaveScreenshot(std::string(dir) + "/level_built.png", &error)) << error;
    std::ofstream(std::string(dir) + "/level_map.json") << CanonicalJson::Write(map) << "\n";
    std::ofstream(std::string(dir) + "/level_stored.txt") << stored << "\n";
  }
  // Pixels and screenshot are taken before the frame ends, while the drawn picture is still the
  // current one.
  r->EndFrame();
  Engine::Instance().ResetWorld();
}

}  // namespace
}  // namespace umb
