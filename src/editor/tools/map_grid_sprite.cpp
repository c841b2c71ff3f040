/*
 * Follows the camera by moving the grid in whole cells and draws just the lines that cross the
 * view. LateUpdate places the centre, and Draw and bounds both work from that position.
 */
#include "editor/tools/map_grid_sprite.h"

#include <algorithm>
#include <cmath>

#include "editor/touch/level_editor_config.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer2d.h"

namespace umb {

void MapGridSprite::LateUpdate() {
  if (!_camTransform) return;
  Vec3 cam = _camTransform->position(), grid = transform()->position();
  Vec2 cell = LevelEditorConfig::CellSize;
  // Each axis moves by at most one cell per call, so a distant camera is caught up with over
  // several frames. The limit must be at least half a cell: with cell 1 and limit 0.4, a distance
  // of 0.45 becomes -0.55 and the next test steps straight back.
  if (cam.x - grid.x > _limitDistance.x) grid.x += cell.x;
  if (cam.x - grid.x < -_limitDistance.x) grid.x -= cell.x;
  if (cam.y - grid.y > _limitDistance.y) grid.y += cell.y;
  if (cam.y - grid.y < -_limitDistance.y) grid.y -= cell.y;
  transform()->setPosition(grid);
}

BoundsBox MapGridSprite::bounds() const {
  Vec2 cell = LevelEditorConfig::CellSize;
  return {transform()->position(), {cell.x * halfCells, cell.y * halfCells, 0}};
}

void MapGridSprite::Draw(RenderContext& context) {
  Vec3 c = transform()->position();
  Vec2 cell = LevelEditorConfig::CellSize;
  BoundsBox view = context.camera().viewBounds();
  Vec3 lo = view.min(), hi = view.max();
  // Lines on cell edges: the grid's centre is kept on a cell edge by stepping whole cells.
  float x0 = c.x - cell.x * halfCells, x1 = c.x + cell.x * halfCells;
  float y0 = c.y - cell.y * halfCells, y1 = c.y + cell.y * halfCells;
  Renderer2D& r = context.target();
  // Gives 2 * halfCells + 1 lines, 81 for 40, since a row of cells has an edge at both ends.
  for (int i = -halfCells; i <= halfCells; ++i) {
    float x = c.x + i * cell.x;
    if (x < lo.x || x > hi.x) continue;
    r.DrawLine(context.ToScreen({x, std::max(y0, lo.y)}), context.ToScreen({x, std::min(y1, hi.y)}), color);
  }
  for (int i = -halfCells; i <= halfCells; ++i) {
    float y = c.y + i * cell.y;
    if (y < lo.y || y > hi.y) continue;
    r.DrawLine(context.ToScreen({std::max(x0, lo.x), y}), context.ToScreen({std::min(x1, hi.x), y}), color);
  }
}

}  // namespace umb
