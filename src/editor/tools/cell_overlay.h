#pragma once
#include <vector>

#include "level/level_extents.h"
#include "platform/render/renderer.h"

namespace umb {

/// Cells drawn over the level: a translucent fill of cell runs and an outline, for shapes while they are dragged
/// and for the region tool's selection. Cells are counted from `origin`, the level grid's origin.
class CellOverlay : public Renderer {
 public:
  Vec2 origin;
  Rgba fill{0.2f, 0.82f, 1.0f, 0.28f};
  Rgba outline{0.4f, 0.95f, 1.0f, 0.95f};
  float outlineWidth = 2;

  void SetCells(const std::vector<Vec2i>& cells);
  void SetRect(const CellRect& rect, bool filled);
  void Clear();
  bool IsEmpty() const { return _runs.empty() && _frame.Empty(); }
  const CellRect& Frame() const { return _frame; }
  std::size_t CellCount() const;

  BoundsBox bounds() const override;
  void Draw(RenderContext& context) override;

 private:
  std::vector<CellRect> _runs;  // one row each
  CellRect _frame;
};

}  // namespace umb
