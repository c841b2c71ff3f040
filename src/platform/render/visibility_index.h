#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/changed_transforms.h"
#include "platform/engine/math_types.h"
#include "platform/engine/pointer_set.h"
#include "platform/engine/transform.h"
#include "platform/render/grid_cells.h"

namespace umb {

class Renderer;

/// Where the switched-on renderers are, so that a view finds what it may see without looking at them all: a
/// grid of square cells over the world, each renderer in the cells its bounds cover. It learns of moves from
/// the transforms it watches and of changes of look from the renderers; renderers whose bounds change by
/// themselves (particles, lines, text, tilemaps) and very large ones are kept apart and always looked at.
class VisibilityIndex : public Transform::Watcher {
 public:
  /// The transform watch channel of the visibility pass.
  static constexpr int kWatchChannel = 1;
  static constexpr float kCellSize = grid_cells::kCellSize;  ///< world units

  VisibilityIndex();
  ~VisibilityIndex() override;
  static VisibilityIndex& Instance();

  void Add(Renderer* r);
  void Remove(Renderer* r);
  /// The renderer's own look changed its bounds (a new sprite, size or flip).
  void BoundsChanged(Renderer* r);
  /// Brings moved and changed renderers up to date.
  void Update();
  /// Every renderer whose bounds may meet the box (more may come than do), each once.
  void Query(const BoundsBox& box, std::vector<Renderer*>& out);

  void TransformChanged(Transform* t) override { _moved.Add(t); }
  void TransformGone(Transform* t) override;

 private:
  struct CellRange {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  };
  static CellRange RangeOf(const BoundsBox& b);
  void Place(Renderer* r);
  void Unplace(Renderer* r);
  /// The renderers on a transform (kept on the transform itself).
  struct Held {
    Transform* owner = nullptr;
    std::vector<Renderer*> renderers;
  };
  static Held* HeldOnIfAny(const Transform* t) { return static_cast<Held*>(t->watchRecord(kWatchChannel)); }

  std::unordered_map<std::int64_t, std::vector<Renderer*>> _cells;
  std::vector<Renderer*> _always;  // bounds of their own making, or too large for cells
  ChangedTransforms _moved{kWatchChannel};
  PointerSet<Held> _held;  // flat: no allocation per entry at load and teardown
  std::vector<Renderer*> _changed;
  std::vector<Renderer*> _again;   // room kept from frame to frame
  std::vector<Transform*> _stack;
  std::uint64_t _queryStamp = 0;
};

}  // namespace umb
