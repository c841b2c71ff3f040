/*
 * Builds a stored level in the engine's global world, measures what it contains, draws it to an
 * offscreen surface and returns the frame as PNG bytes. The world is emptied before the build and
 * again once the pixels are read, so a scene the caller had there is lost. Failures return an
 * empty string and give the reason through error when it is not null.
 */
#include "tools/level_picture/level_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "level/level_item_look.h"
#include "level/level_preview_painter.h"
#include "level/level_templates.h"
#include "level/map_data_loader.h"
#include "level/play_object_builder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/render/renderer2d.h"
#include "platform/tilemap/tilemap.h"
#include "tools/level_picture/png_bytes.h"

namespace umb {
namespace {

// Starts inside out, so the first point sets both corners and Empty holds until then.
struct WorldBox {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  void Grow(Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool Empty() const { return x0 > x1; }
};

// What the level holds: every wall cell and every item, not the backgrounds (they reach past the level).
WorldBox Contents(Vec2& cell) {
  WorldBox box;
  for (Tilemap* map : FindObjectsOfType<Tilemap>()) {
    Affine2D m = map->transform()->WorldMatrix();
    // The caller's value stays when there is no tilemap; with several, the last one visited
    // decides.
    cell = map->cellSize();
    map->ForEachTile([&](Vec2i c, std::uint32_t) {
      box.Grow(m.Apply(map->CellToLocal(c)));
      box.Grow(m.Apply(map->CellToLocal(c) + map->cellSize()));
    });
  }
  // An item counts with its origin only, so the margin added later has to leave room for its
  // extent. Negative sorting orders are skipped as backgrounds.
  for (LevelItemLook* look : FindObjectsOfType<LevelItemLook>())
    if (look->sortingOrder >= 0) box.Grow(look->transform()->WorldMatrix().Apply({0, 0}));
  return box;
}

}  // namespace

std::string LevelPicture::Png(const std::string& storedText, int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::string();
  };
  if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide)
    return fail("a picture is " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) + " pixels a side");

  // The searches in Contents cover the whole world, so leftover objects would be measured along
  // with the level.
  Engine::Instance().ResetWorld();
  LevelTemplates::Register();
  GameObject* level = Templates::Instantiate("Levels/World1/EditLevel");
  auto* loader = level ? level->GetComponent<MapDataLoader>() : nullptr;
  if (!loader) return fail("no level template");
  loader->SetBuilder(std::make_shared<PlayObjectBuilder>());
  std::string why;
  if (!loader->LoadMap(storedText, &why)) {
    Engine::Instance().ResetWorld();
    return fail("the document does not build" + (why.empty() ? std::string() : ": " + why));
  }

  Vec2 cell{1, 1};
  WorldBox box = Contents(cell);
  // A level without walls or items becomes a single point at the origin, and the margin alone
  // gives the view its size.
  if (box.Empty()) box.Grow({0, 0});
  // A cell and a half around what is there, the rest of the frame's shape filled evenly.
  float margin = 1.5f * std::max(cell.x, cell.y);
  float w = box.x1 - box.x0 + 2 * margin, h = box.y1 - box.y0 + 2 * margin;
  // Fits both directions: contents 30 wide and 10 high in a 400 by 200 picture need max(10, 30 *
  // 200 / 400) = 15 units of height, which shows exactly 30 across.
  float unitsHigh = std::max(h, w * static_cast<float>(height) / static_cast<float>(width));

  RenderOptions options;
  options.headless = true;
  options.width = width;
  options.height = height;
  std::unique_ptr<Renderer2D> r;
  try {
    r = Renderer2D::Create(options);
  } catch (const std::exception& e) {
    Engine::Instance().ResetWorld();
    return fail(std::string("no drawing surface: ") + e.what());
  }
  WorldView view{{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}, unitsHigh, r->OutputSize()};
  r->BeginFrame({0.03f, 0.04f, 0.07f, 1});
  LevelPreviewPainter::DrawScene(*r, view);
  // Read while the frame is still open, before EndFrame.
  std::vector<std::uint8_t> px = r->ReadPixels();
  r->EndFrame();
  Engine::Instance().ResetWorld();
  std::string png = PngBytes::Encode(width, height, px);
  if (png.empty()) return fail("the picture could not be encoded");
  return png;
}

}  // namespace umb
